// Design: the smallest plan that meets a producer's and a consumer's risk
// point, judged at both as the command line judges it, with its OC table
// and its OC curve through both risk points.
'use strict';

(function (C) {
  const { element, tables, sections } = C;

  const RISK_FIELDS = [
    { name: 'aql', label: 'AQL P1 (%)', initial: '1', hint: 'the producer\u2019s point' },
    { name: 'uql', label: 'RQL / LTPD P2 (%)', initial: '5', hint: 'the consumer\u2019s point (also called UQL)' },
    { name: 'alpha', label: '\u03b1', initial: '0.05', hint: 'the producer\u2019s risk: Pa at P1 at least 1 \u2212 \u03b1' },
    { name: 'beta', label: '\u03b2', initial: '0.10', hint: 'the consumer\u2019s risk: Pa at P2 at most \u03b2' },
  ];

  // A plan judged at two risk points: the plan, its judgement, its levels
  // named by their probabilities (the AQL field is on the screen), the OC.
  async function renderJudged(context, title) {
    const doc = context.doc;
    const parts = [...tables.remarks(doc)];
    if (doc.refusal) {
      parts.push(element('p', { class: 'refusal', id: 'refusal', text: 'No plan: ' + doc.refusal + '.' }));
      return parts;
    }
    const plan = doc.plans[0];
    const acceptance = typeof doc.yield === 'number' ? doc.yield : 1 - doc.alpha;
    const rejection = typeof doc.yield === 'number' ? doc.yield : 1 - doc.beta;
    const stages = plan.stages;
    const criteria = stages.length === 1
      ? 'sample ' + stages[0].n + ', Ac ' + stages[0].ac + ', Re ' + stages[0].re
      : stages.map((s, i) => 'stage ' + (i + 1) + ': sample ' + s.n + ', Ac ' + s.ac + ', Re ' + s.re).join('; ');
    parts.push(sections.section(title, [
      element('p', { class: 'plan-found', id: 'plan-found' }, [tables.planName(plan.label, 0), ' \u2014 ' + criteria]),
      ...sections.judgement(doc),
      tables.levelsTable(doc, doc.plans, {
        headings: sections.probabilityHeadings(acceptance, rejection),
        caption: 'Exact quality levels of the plan, in ' + C.conventions.models[doc.model].quality,
      }),
    ], 'judged'));
    const curveQuery = sections.curveQuery([stages], doc);
    const oc = await sections.ocSections(curveQuery, sections.riskQuery(curveQuery, doc), context.signal,
      { byProbability: true });
    return parts.concat(oc.nodes);
  }

  C.addView('design', {
    title: 'Design',
    endpoint: 'design',
    fields: [...RISK_FIELDS,
      { name: 'model', kind: 'model', label: 'Model' },
      { name: 'stages', kind: 'select', label: 'Stages', options: [['1', 'single'], ['2', 'double, n2 = n1']],
        initial: '1', omitIf: '1' },
    ],
    render: (context) => renderJudged(context, 'The smallest plan'),
  });

  C.designViews = { RISK_FIELDS, renderJudged };
})(window.Classroom);
