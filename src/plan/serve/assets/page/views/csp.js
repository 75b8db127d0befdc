// Continuous sampling CSP-1 and CSP-2 (Dodge): every unit inspected until i
// in a row are conforming, then a fraction f of the units. A plan as `csp`
// gives it (AFI, AOQ, the fraction passed under sampling, the mean lengths
// of both phases, the AOQL where it is reached), or the smallest i for an
// AOQL as `csp design` finds it: for one f with that plan's table, or the
// table of i for the usual fractions.
'use strict';

(function (C) {
  const { element, numbers, tables, sections } = C;
  const { fixed, percentText } = numbers;

  function label(type, i, f, k) {
    return 'CSP-' + type + ', i = ' + i + ', f = ' + numbers.fraction(f) + (type === 2 && k ? ', k = ' + k : '');
  }

  function ruleText(type, i, f, k) {
    const text = 'inspect every unit until ' + i + ' in a row are conforming, then a random ' + numbers.fraction(f) +
      ' of the units; ';
    if (type === 2) {
      return text + 'a nonconforming unit found brings back 100 % inspection if another is found among the next ' +
        (k || i) + ' units sampled';
    }
    return text + 'a nonconforming unit found brings back 100 % inspection';
  }

  // u or v, which may be endless (v at 0 %).
  function meanText(value) {
    return value === null || value === undefined ? 'inf' : fixed(value, 3);
  }

  function cspTable(doc) {
    const percents = tables.percentCells(doc.points.map((p) => p.percent));
    return tables.table({ id: 'oc-table', tall: true,
      caption: 'Average fraction inspected AFI, average outgoing quality AOQ, fraction of units passed under ' +
        'sampling, and the mean units of a 100 % phase (u) and of a sampling phase (v), at each incoming ' +
        'percent nonconforming',
      columns: [{ title: 'percent', key: 'percent', numeric: true }, { title: 'AFI', key: 'afi', numeric: true },
        { title: 'AOQ %', key: 'aoq', numeric: true }, { title: 'passed', key: 'passed', numeric: true },
        { title: 'u (units)', key: 'u', numeric: true }, { title: 'v (units)', key: 'v', numeric: true },
        { title: 'level', key: 'level' }],
      rows: doc.points.map((p, k) => [percents[k], fixed(p.afi, 6), fixed(p.aoq, 6), fixed(p.passed_under_sampling, 6),
        meanText(p.u), meanText(p.v), p.level || '']),
      rowAttributes: (r) => (doc.points[r].level ? { class: 'level-row' } : {}) });
  }

  async function planParts(doc, query, signal) {
    const figures = await C.pictures.ofCommand('csp', query, signal);
    return [
      sections.section('Continuous sampling ' + label(doc.type, doc.i, doc.f, doc.k), [tables.facts([
        ['Rule', ruleText(doc.type, doc.i, doc.f, doc.k) + '; nonconforming units found are replaced',
          { class: 'rule' }],
        ['AOQL', percentText(doc.aoql.percent) + ' % at ' + percentText(doc.aoql.at) + ' % nonconforming',
          { 'data-fact': 'aoql' }],
      ], 'csp-plan')], 'plan'),
      sections.picturesSection(figures),
      sections.section('Table', [cspTable(doc), tables.csvActions('csp-csv', query, 'csp')], 'oc'),
    ];
  }

  function designTable(doc) {
    return tables.table({ id: 'design-table', caption: 'The smallest clearance number i for each sampling ' +
      'fraction f, with the AOQL it gives (percent nonconforming)',
    columns: [{ title: 'f', key: 'f', numeric: true }, { title: 'i', key: 'i', numeric: true },
      { title: 'AOQL %', key: 'aoql', numeric: true }, { title: 'at %', key: 'at', numeric: true }],
    rows: doc.table.map((row) => [numbers.fraction(row.f), row.i == null ? 'none' : String(row.i),
      row.aoql ? percentText(row.aoql.percent) : '', row.aoql ? percentText(row.aoql.at) : '']) });
  }

  const evaluate = { field: 'task', values: ['evaluate'] };
  const design = { field: 'task', values: ['design'] };
  const csp2 = { field: 'type', values: ['2'] };
  const NO_I = 'no clearance number up to 2^40 gives an AOQL this small';

  C.addView('csp', {
    title: 'Continuous',
    group: 'special',
    endpoint: (query) => (query.get('task') === 'design' ? 'csp-design' : 'csp'),
    endpoints: ['csp', 'csp-design', 'csp-csv', 'csp-design-csv', 'csp-pictures'],
    command: (query) => (query.get('task') === 'design' ? 'csp design' : 'csp'),
    // The design's own f is the page's field "design-f".
    apiQuery: (query) => new C.Query(query.without('task').pairs.map(([name, value]) =>
      [name === 'design-f' ? 'f' : name, value])),
    errorFields: (query) => (query.get('task') === 'design' ? { f: 'design-f' } : {}),
    fields: [
      { name: 'task', kind: 'select', label: 'Task', initial: 'evaluate', omitIf: 'evaluate', wide: true,
        options: [['evaluate', 'a plan (i, f): AFI, AOQ and its AOQL'], ['design', 'the smallest i for an AOQL']] },
      { name: 'type', kind: 'select', label: 'Plan', initial: '1', omitIf: '1',
        options: [['1', 'CSP-1'], ['2', 'CSP-2']] },
      { name: 'i', label: 'Clearance number i', initial: '38', onlyFor: evaluate,
        hint: 'conforming units in a row before sampling' },
      { name: 'f', label: 'Sampling fraction f', initial: '1/10', onlyFor: evaluate, hint: 'in (0, 1]: 0.1 or 1/10' },
      { name: 'aoql', label: 'AOQL (%)', initial: '2.9', onlyFor: design, hint: 'the largest average outgoing quality' },
      { name: 'design-f', label: 'Sampling fraction f', initial: '', onlyFor: design,
        hint: 'optional: without it, the table for f = 1/2 ... 1/200' },
      { name: 'k', label: 'CSP-2: window k', initial: '', onlyFor: csp2,
        hint: 'a second nonconforming among the next k sampled ends sampling (i)' },
      { name: 'at', label: 'Table at (%)', initial: '', onlyFor: evaluate,
        hint: 'optional: at these incoming qualities' },
    ],
    async render(context) {
      const doc = context.doc;
      if (context.query.get('task') !== 'design') return planParts(doc, context.asked, context.signal);
      const k = doc.k;
      const parts = [];
      const heading = 'Continuous sampling CSP-' + doc.type + ': the smallest clearance number i with an AOQL of ' +
        'at most ' + percentText(doc.aoql_limit) + ' %' + (doc.type === 2 ? ' (k = ' + (k || 'i') + ')' : '');
      if (!Array.isArray(doc.table)) {
        if (doc.i == null) {
          parts.push(element('p', { class: 'refusal', id: 'refusal', text: 'No plan: ' + NO_I + '.' }));
          return parts;
        }
        parts.push(sections.section(heading, [element('p', { class: 'plan-found', id: 'plan-found',
          text: 'f = ' + numbers.fraction(doc.f) + ': i = ' + doc.i + ', AOQL ' + percentText(doc.aoql.percent) +
            ' % at ' + percentText(doc.aoql.at) + ' %' })], 'judged'));
        // The plan found, as `csp` gives it.
        const planQuery = new C.Query().append('type', doc.type).append('i', doc.i)
          .append('f', context.asked.get('f'));
        if (typeof k === 'number') planQuery.append('k', k);
        const plan = await C.api('csp', planQuery, context.signal);
        if (plan.ok) parts.push(...(await planParts(plan.body, planQuery, context.signal)));
        return parts;
      }
      parts.push(sections.section(heading, [designTable(doc),
        tables.csvActions('csp-design-csv', context.asked, 'csp design')], 'design'));
      if (doc.table.some((row) => row.i == null)) {
        parts.push(element('p', { class: 'refusal', id: 'refusal', text: 'For some f: ' + NO_I + '.' }));
      }
      return parts;
    },
  });
})(window.Classroom);
