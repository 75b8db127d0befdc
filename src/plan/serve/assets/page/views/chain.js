// Chain sampling ChSP-1: a sample of n from each lot, accepted with no
// nonconforming unit, or with one when the i samples before had none. A
// plan evaluated as `chain` does it (the OC between the single plans n/0 and
// n/1, the levels, AOQ and ATI with a lot size), or found for two risk
// points as `chain design` finds it, with the OC of the plan found.
'use strict';

(function (C) {
  const { element, numbers, tables, sections } = C;
  const { fixed, percentText } = numbers;

  function ruleText(n, i) {
    return 'a sample of ' + n + ' from each lot; accept with no nonconforming unit, or with one if the samples of ' +
      'the ' + i + (i === 1 ? ' lot' : ' lots') + ' before had none; otherwise reject';
  }

  function levelsLine(levels, unit) {
    return 'AQL ' + percentText(levels.aql) + unit + ', IQL ' + percentText(levels.iql) + unit + ', UQL ' +
      percentText(levels.uql) + unit;
  }

  // The OC table of a chain document, with the columns of its text.
  function chainTable(doc) {
    const c0 = doc.n + '/0', c1 = doc.n + '/1';
    const lot = doc.model === 'hypergeometric';
    const rectifying = typeof doc.lot_size === 'number' || doc.points.some((p) => typeof p.aoq === 'number');
    const unit = numbers.unitOf(doc.model);
    const columns = [{ title: doc.model === 'poisson' ? 'per 100 units' : 'percent', key: 'percent', numeric: true }];
    if (lot) columns.push({ title: 'D', key: 'defectives', numeric: true });
    columns.push({ node: element('span', {}, ['Pa of ', tables.planName('ChSP-1', 0)]), key: 'pa', numeric: true },
      { node: element('span', {}, ['Pa of ', tables.planName(c0, 1)]), key: 'pa-c0', numeric: true },
      { node: element('span', {}, ['Pa of ', tables.planName(c1, 2)]), key: 'pa-c1', numeric: true });
    if (rectifying) {
      columns.push({ title: 'AOQ' + unit, key: 'aoq', numeric: true }, { title: 'ATI', key: 'ati', numeric: true });
    }
    columns.push({ title: 'level', key: 'level' });
    const percents = tables.percentCells(doc.points.map((p) => p.percent));
    const rows = doc.points.map((p, k) => {
      const cells = [percents[k]];
      if (lot) cells.push(String(p.defectives));
      cells.push(fixed(p.pa, 6), fixed(p.pa_c0, 6), fixed(p.pa_c1, 6));
      if (rectifying) cells.push(fixed(p.aoq, 6), fixed(p.ati, 3));
      cells.push(p.level || '');
      return cells;
    });
    return tables.table({ id: 'oc-table', tall: true, columns, rows,
      caption: 'Probability of acceptance at each quality (' + C.conventions.models[doc.model].quality +
        '), with the single plans ' + c0 + ' and ' + c1 + ' it lies between',
      rowAttributes: (r) => (doc.points[r].level ? { class: 'level-row' } : {}) });
  }

  // The plan's facts, its OC table with the CSV and its picture.
  async function planParts(doc, query, signal) {
    const unit = numbers.unitOf(doc.model);
    const items = [
      ['Rule', ruleText(doc.n, doc.i), { class: 'rule' }],
      ['Quality levels at yield ' + fixed(doc.yield, 3) + ', exact', levelsLine(doc.levels, unit),
        { 'data-fact': 'levels' }],
    ];
    if (typeof doc.lot_size === 'number') {
      items.push(['Rectifying inspection', 'lots of N = ' + doc.lot_size + ' units, rejected lots inspected 100 %']);
    }
    const figures = await C.pictures.ofCommand('chain', query, signal);
    return [
      sections.section('Chain sampling ChSP-1, n = ' + doc.n + ', i = ' + doc.i, [tables.facts(items, 'chain-plan')],
        'plan'),
      sections.picturesSection(figures),
      sections.section('OC table', [chainTable(doc), tables.csvActions('chain-csv', query, 'chain')], 'oc'),
    ];
  }

  const evaluate = { field: 'task', values: ['evaluate'] };
  const design = { field: 'task', values: ['design'] };

  C.addView('chain', {
    title: 'Chain',
    group: 'special',
    endpoint: (query) => (query.get('task') === 'design' ? 'chain-design' : 'chain'),
    endpoints: ['chain', 'chain-design', 'chain-csv', 'chain-pictures'],
    command: (query) => (query.get('task') === 'design' ? 'chain design' : 'chain'),
    // The design's own i is the page's field "design-i".
    apiQuery: (query) => new C.Query(query.without('task').pairs.map(([name, value]) =>
      [name === 'design-i' ? 'i' : name, value])),
    errorFields: (query) => (query.get('task') === 'design' ? { i: 'design-i', lot: 'lot' } : {}),
    fields: [
      { name: 'task', kind: 'select', label: 'Task', initial: 'evaluate', omitIf: 'evaluate', wide: true,
        options: [['evaluate', 'a plan ChSP-1 (n, i): its OC'], ['design', 'the smallest n and i for two points']] },
      { name: 'n', label: 'Sample from each lot n', initial: '20', onlyFor: evaluate },
      { name: 'i', label: 'Lots before, i', initial: '3', onlyFor: evaluate,
        hint: 'accept with one nonconforming if the i samples before had none' },
      { name: 'aql', label: 'AQL P1 (%)', initial: '0.2', hint: 'the producer\u2019s point', onlyFor: design },
      { name: 'uql', label: 'RQL / LTPD P2 (%)', initial: '5', hint: 'the consumer\u2019s point', onlyFor: design },
      { name: 'alpha', label: '\u03b1', initial: '0.05', hint: 'Pa at P1 at least 1 \u2212 \u03b1', onlyFor: design },
      { name: 'beta', label: '\u03b2', initial: '0.10', hint: 'Pa at P2 at most \u03b2', onlyFor: design },
      { name: 'design-i', label: 'Only this i', initial: '', hint: 'optional', onlyFor: design },
      { name: 'model', kind: 'model', label: 'Model' },
      { name: 'yield', label: 'Yield 1 \u2212 \u03b1', initial: '', onlyFor: evaluate,
        hint: 'AQL where Pa = yield, UQL where Pa = 1 \u2212 yield (0.95)' },
      { name: 'at', label: 'OC at (%)', initial: '', onlyFor: evaluate,
        hint: 'optional: the OC table at these qualities' },
      { name: 'lot-size', label: 'Lot size for AOQ, ATI', initial: '', onlyFor: evaluate,
        hint: 'optional: rectifying inspection under the binomial or Poisson model' },
    ],
    async render(context) {
      const doc = context.doc;
      if (context.query.get('task') !== 'design') return planParts(doc, context.asked, context.signal);
      const parts = [...tables.remarks(doc)];
      if (doc.refusal) {
        parts.push(element('p', { class: 'refusal', id: 'refusal', text: 'No plan: ' + doc.refusal + '.' }));
        return parts;
      }
      const unit = numbers.unitOf(doc.model);
      const items = [
        ['Requirement', 'Pa at least ' + numbers.g(1 - doc.alpha) + ' at P1 = ' + percentText(doc.aql) + unit +
          ', at most ' + numbers.g(doc.beta) + ' at P2 = ' + percentText(doc.uql) + unit],
      ];
      if (!context.query.has('design-i')) {
        items.push(['The i that meet both points with n = ' + doc.n, doc.most_i === null || doc.most_i === undefined
          ? 'every i from ' + doc.i + ' on' : 'from ' + doc.i + ' to ' + doc.most_i, { 'data-fact': 'i-range' }]);
      }
      items.push(['Pa at P1 = ' + percentText(doc.aql) + unit, fixed(doc.pa_at_aql, 6), { 'data-fact': 'pa-at-aql' }],
        ['Pa at P2 = ' + percentText(doc.uql) + unit, fixed(doc.pa_at_uql, 6), { 'data-fact': 'pa-at-uql' }],
        ['Levels, exact', 'quality at Pa = ' + numbers.g(1 - doc.alpha) + ': ' + percentText(doc.levels.aql) + unit +
          ', at Pa = 0.5 (IQL): ' + percentText(doc.levels.iql) + unit + ', at Pa = ' + numbers.g(doc.beta) + ': ' +
          percentText(doc.levels.uql) + unit, { 'data-fact': 'levels' }]);
      parts.push(sections.section('The plan found', [
        element('p', { class: 'plan-found', id: 'plan-found',
          text: 'Chain plan ChSP-1: n = ' + doc.n + ', i = ' + doc.i }),
        element('p', { class: 'rule', text: ruleText(doc.n, doc.i) }),
        tables.facts(items, 'chain-design')], 'judged'));
      // The OC of the plan found, as `chain` gives it.
      const planQuery = sections.modelQuery(doc).append('n', doc.n).append('i', doc.i);
      const plan = await C.api('chain', planQuery, context.signal);
      if (!plan.ok) return parts;
      const [, pictures, oc] = await planParts(plan.body, planQuery, context.signal);
      return parts.concat([pictures, oc]);
    },
  });
})(window.Classroom);
