// Least inspection: for rectifying inspection of lots of N units at a
// process average, the plan with the least average total inspection that
// meets an RQL / LTPD or an AOQL; its OC, AOQ and ATI.
'use strict';

(function (C) {
  const { element, numbers, tables, sections } = C;

  C.addView('inspection', {
    title: 'Least inspection',
    endpoint: 'design',
    // The page's one lot size stands for --lot and --lot-size.
    errorFields: { lot: 'lot-size' },
    fields: [
      { name: 'ltpd', label: 'RQL / LTPD (%)', initial: '5', hint: 'Pa there at most \u03b2' },
      { name: 'beta', label: '\u03b2 at the RQL / LTPD', initial: '', hint: 'the consumer\u2019s risk (0.10)' },
      { name: 'aoql', label: 'or an AOQL (%)', initial: '', hint: 'instead of an RQL / LTPD' },
      { name: 'process-average', label: 'Process average (%)', initial: '1' },
      { name: 'lot-size', kind: 'lot-model', label: 'Lot size N', initial: '2000',
        hint: 'rejected lots are inspected 100 %' },
      { name: 'stages', kind: 'select', label: 'Stages', options: [['1', 'single'], ['2', 'double, n2 = 2 n1']],
        initial: '1', omitIf: '1' },
    ],
    async render(context) {
      const doc = context.doc;
      const parts = [...tables.remarks(doc)];
      if (doc.refusal) {
        parts.push(element('p', { class: 'refusal', id: 'refusal', text: 'No plan: ' + doc.refusal + '.' }));
        return parts;
      }
      const plan = doc.plans[0];
      const unit = numbers.unitOf(doc.model);
      const average = numbers.percentText(doc.process_average) + unit;
      const items = [
        ['Requirement', typeof doc.ltpd === 'number'
          ? 'Pa at the RQL / LTPD ' + numbers.percentText(doc.ltpd) + unit + ' at most ' + numbers.shortNumber(doc.beta)
          : 'AOQL at most ' + numbers.percentText(doc.aoql_limit) + unit],
        ['ATI at the process average ' + average, numbers.fixed(plan.ati, 3) + ' units per lot', { 'data-fact': 'ati' }],
        ['Pa at the process average', numbers.probability(plan.pa_at_process_average)],
      ];
      if (typeof plan.pa_at_ltpd === 'number') {
        items.push(['Pa at the RQL / LTPD', numbers.probability(plan.pa_at_ltpd), { 'data-fact': 'pa-at-ltpd' }]);
      }
      items.push(['AOQL', numbers.percentText(plan.aoql.percent) + unit + ' at ' + numbers.percentText(plan.aoql.at) +
        unit + (typeof plan.aoql.defectives === 'number' ? ' (D=' + plan.aoql.defectives + ')' : ''),
      { 'data-fact': 'aoql' }]);
      parts.push(sections.section('The plan of least inspection, lots of N = ' + doc.lot_size + ' units', [
        element('p', { class: 'plan-found', id: 'plan-found' }, [tables.planName(plan.label, 0)]),
        tables.facts(items, 'least-inspection'),
      ], 'judged'));
      const extra = new C.Query();
      if (doc.model !== 'hypergeometric') extra.append('lot-size', doc.lot_size);
      const curveQuery = sections.curveQuery([plan.stages], doc, extra);
      const oc = await sections.ocSections(curveQuery, curveQuery, context.signal);
      return parts.concat(oc.nodes);
    },
  });
})(window.Classroom);
