// Curve: the exact levels of one or more plans, the OC table (at the
// qualities typed, or the automatic grid with the level rows), and with a
// lot size the AOQ, ATI and each plan's AOQL; with curtailed inspection the
// ASN of every plan; the command line's pictures.
'use strict';

(function (C) {
  const { element, numbers, tables, sections } = C;

  C.addView('curve', {
    title: 'Curve',
    endpoint: 'curve',
    fields: [
      { name: 'plan', kind: 'plans', label: 'Plans', wide: true, initial: '50/2 80/7', hint: C.forms.PLAN_HINT },
      { name: 'model', kind: 'model', label: 'Model' },
      { name: 'yield', label: 'Yield 1 \u2212 \u03b1', initial: '0.95',
        hint: 'AQL where Pa = yield, UQL where Pa = 1 \u2212 yield (0.75 ... 0.99)' },
      { name: 'at', label: 'OC at (%)', initial: '', hint: 'optional: the OC table at these qualities, 0.5,1,2,5' },
      { name: 'lot-size', label: 'Lot size for AOQ, ATI', initial: '',
        hint: 'optional: rectifying inspection under the binomial or Poisson model' },
      { name: 'curtailed', kind: 'select', label: 'Curtailed inspection', initial: '', omitIf: '',
        options: [['', 'none'], ['semi', 'semi-curtailed: stop when rejection is certain'],
          ['full', 'fully curtailed: stop when the decision is certain']],
        hint: 'the ASN of the last stage stopped early; the OC stays the same' },
    ],
    async render(context) {
      const doc = context.doc;
      const parts = [...tables.remarks(doc)];
      const unit = numbers.unitOf(doc.model);
      parts.push(sections.section('Quality levels', [
        tables.levelsTable(doc, doc.plans, {
          caption: 'Exact quality levels in ' + C.conventions.models[doc.model].quality + ': AQL where Pa = ' +
            numbers.shortNumber(doc.yield) + ', IQL where Pa = 0.5, UQL where Pa = ' +
            numbers.shortNumber(1 - doc.yield),
        }),
        doc.plans.some((plan) => plan.varnoke_levels)
          ? element('p', { class: 'hint', text: 'varnoke prints: what the classroom program varnoke prints for ' +
            'the plan (three decimals, its fixed-effort search), marked where it differs from the exact level.' })
          : null,
      ], 'levels-part'));
      if (typeof doc.lot_size === 'number') {
        parts.push(sections.section('Rectifying inspection of lots of N = ' + doc.lot_size + ' units', [
          tables.facts(doc.plans.map((plan) => ['AOQL of ' + plan.label, numbers.percentText(plan.aoql.percent) +
            unit + ' at ' + numbers.percentText(plan.aoql.at) + unit +
            (typeof plan.aoql.defectives === 'number' ? ' (D=' + plan.aoql.defectives + ')' : '')]), 'aoql'),
        ], 'rectifying'));
      }
      const oc = await sections.ocSections(context.query, context.query, context.signal);
      return parts.concat(oc.nodes);
    },
  });
})(window.Classroom);
