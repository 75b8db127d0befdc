// Sequential: Wald's plan for the fraction nonconforming, item by item, as
// `sequential design` and `sequential curve` give it: the lines and the
// acceptance and rejection numbers by n (with a sample path drawn on the
// lines), the truncated plan's exact Pa and ASN beside Wald's approximate
// ones at both points and at every quality, its levels, and the pictures.
'use strict';

(function (C) {
  const { element, numbers, tables, sections } = C;
  const { fixed, percentText } = numbers;
  const NONE = '\u2013';  // the en dash of the textbooks' tables

  // The acceptance and rejection numbers in runs of equal numbers, the
  // truncation's row alone, as the command line's table prints them.
  function runs(table) {
    const found = [];
    table.forEach((row, k) => {
      const last = found[found.length - 1];
      if (last && last.accept === row.accept && last.reject === row.reject && k < table.length - 1) last.to = row.n;
      else found.push({ from: row.n, to: row.n, accept: row.accept, reject: row.reject });
    });
    return found;
  }

  function number(value) {
    return value === null || value === undefined ? NONE : String(value);
  }

  function pathSentence(path) {
    const count = path.count + ' nonconforming';
    if (path.decision === 'accept') return 'accepted at n = ' + path.n + ' with ' + count;
    if (path.decision === 'reject') return 'rejected at n = ' + path.n + ' with ' + count;
    return 'undecided after ' + path.n + ' items (' + count + ')';
  }

  // The levels of the truncated plan by their probabilities: the AQL p1 and
  // RQL p2 of the inputs are on the screen.
  function levelWords(doc) {
    const alpha = doc.alpha, beta = doc.beta;
    return {
      AQL: 'quality at Pa = ' + numbers.g(1 - alpha),
      IQL: 'quality at Pa = 0.5',
      UQL: 'quality at Pa = ' + numbers.g(beta),
    };
  }

  function planFacts(doc) {
    const items = [
      ['Wald\u2019s lines', 'h1 = ' + fixed(doc.h1, 6) + ', h2 = ' + fixed(doc.h2, 6) + ', s = ' + fixed(doc.s, 7),
        { 'data-fact': 'lines' }],
      ['Accept when the count of nonconforming after n items is at most', fixed(doc.s, 7) + ' n \u2212 ' +
        fixed(doc.h1, 6)],
      ['Reject when it is at least', fixed(doc.s, 7) + ' n + ' + fixed(doc.h2, 6)],
      ['First possible decision', 'acceptance at n = ' + doc.first_acceptance + ', rejection at n = ' +
        doc.first_rejection, { 'data-fact': 'first' }],
      ['Truncated at n0 = ' + doc.truncation, doc.truncation_given ? 'as given'
        : 'three times Wald\u2019s largest ASN, ' + fixed(doc.wald_largest_asn.asn, 3) + ' at ' +
          percentText(doc.wald_largest_asn.percent) + ' %', { 'data-fact': 'truncation' }],
      ['At n0 the count is compared with the midpoint of the lines',
        's n0 + (h2 \u2212 h1)/2 = ' + fixed(doc.truncation_rule.midpoint, 4) + ': ' +
        (doc.truncation_rule.accept === null ? 'reject at n0 whatever the count'
          : 'accept with at most ' + doc.truncation_rule.accept + ' nonconforming, reject with ' +
            doc.truncation_rule.reject + ' or more'), { 'data-fact': 'truncation-rule' }],
    ];
    const words = levelWords(doc);
    items.push(['Levels of the truncated plan, exact', words.AQL + ': ' + percentText(doc.levels.aql) + ' %, ' +
      words.IQL + ' (IQL): ' + percentText(doc.levels.iql) + ' %, ' + words.UQL + ': ' +
      percentText(doc.levels.uql) + ' %', { 'data-fact': 'levels' }]);
    if (doc.path) {
      const how = typeof doc.path.simulated_at === 'number'
        ? 'simulated at ' + percentText(doc.path.simulated_at) + ' % (seed ' + doc.path.seed + ')'
        : 'of ' + doc.path.items.length + ' items';
      items.push(['Sample path ' + how, pathSentence(doc.path), { 'data-fact': 'path' }]);
    }
    return tables.facts(items, 'sequential-plan');
  }

  // Pa and ASN at both points, exact for the truncated plan beside Wald's.
  function pointsTable(design) {
    const p1 = percentText(design.aql) + ' %', p2 = percentText(design.uql) + ' %';
    const rows = [
      ['Pa at ' + p1, fixed(design.pa_at_aql, 6), fixed(design.wald.pa_at_aql, 6)],
      ['Pa at ' + p2, fixed(design.pa_at_uql, 6), fixed(design.wald.pa_at_uql, 6)],
      ['ASN at ' + p1 + ' (items)', fixed(design.asn_at_aql, 3), fixed(design.wald.asn_at_aql, 3)],
      ['ASN at ' + p2 + ' (items)', fixed(design.asn_at_uql, 3), fixed(design.wald.asn_at_uql, 3)],
    ];
    if (design.more_than) {
      rows.push(['P(more than ' + design.more_than.m + ' items) at ' + p1, fixed(design.more_than.at_aql, 6), '']);
      rows.push(['P(more than ' + design.more_than.m + ' items) at ' + p2, fixed(design.more_than.at_uql, 6), '']);
    }
    return tables.table({ id: 'sequential-points', caption: 'At the producer\u2019s point P1 and the consumer\u2019s ' +
      'point P2: the truncated plan exactly, and Wald\u2019s approximation', rowHeaders: true,
    columns: [{ title: '' }, { title: 'exact, truncated', key: 'exact', numeric: true },
      { title: 'Wald', key: 'wald', numeric: true }], rows });
  }

  function numbersTable(design) {
    const found = runs(design.table);
    return tables.table({ id: 'sequential-numbers', tall: true,
      caption: 'Acceptance and rejection numbers by n (' + NONE + ' where no decision is possible yet)',
      columns: [{ title: 'n', key: 'n', numeric: true }, { title: 'accept at most', key: 'accept', numeric: true },
        { title: 'reject at least', key: 'reject', numeric: true }, { title: '' }],
      rows: found.map((run, k) => [run.from === run.to ? String(run.from) : run.from + '\u2013' + run.to,
        number(run.accept), number(run.reject), k === found.length - 1 ? '(truncation)' : '']) });
  }

  function curveTable(doc) {
    const words = levelWords(doc);
    const more = typeof doc.more_than_m === 'number';
    const columns = [{ title: 'percent', key: 'percent', numeric: true }, { title: 'Pa', key: 'pa', numeric: true },
      { title: 'ASN', key: 'asn', numeric: true }, { title: 'Wald Pa', key: 'wald-pa', numeric: true },
      { title: 'Wald ASN', key: 'wald-asn', numeric: true }];
    if (more) columns.push({ title: 'P(N>' + doc.more_than_m + ')', key: 'more-than', numeric: true });
    columns.push({ title: 'level', key: 'level' });
    const percents = tables.percentCells(doc.points.map((point) => point.percent));
    const rows = doc.points.map((point, i) => {
      const cells = [percents[i], fixed(point.pa, 6), fixed(point.asn, 3), fixed(point.wald_pa, 6),
        fixed(point.wald_asn, 3)];
      if (more) cells.push(fixed(point.more_than, 6));
      cells.push(point.level ? words[point.level] : '');
      return cells;
    });
    return tables.table({ id: 'oc-table', tall: true, columns, rows,
      caption: 'Probability of acceptance and ASN (items) at each quality (percent nonconforming), exact for ' +
        'the truncated plan and by Wald\u2019s approximation',
      rowAttributes: (r) => (doc.points[r].level ? { class: 'level-row' } : {}) });
  }

  C.addView('sequential', {
    title: 'Sequential',
    group: 'special',
    endpoint: 'sequential-curve',
    endpoints: ['sequential-curve', 'sequential-design', 'sequential-curve-pictures'],
    command: 'sequential curve',
    fields: [
      { name: 'aql', label: 'AQL p1 (%)', initial: '1', hint: 'the producer\u2019s point' },
      { name: 'uql', label: 'RQL / LTPD p2 (%)', initial: '6', hint: 'the consumer\u2019s point' },
      { name: 'alpha', label: '\u03b1', initial: '0.05', hint: 'the producer\u2019s risk at p1' },
      { name: 'beta', label: '\u03b2', initial: '0.10', hint: 'the consumer\u2019s risk at p2' },
      { name: 'truncation', label: 'Truncation n0', initial: '',
        hint: 'optional: decide at the latest after n0 items (three times Wald\u2019s largest ASN)' },
      { name: 'path', label: 'Sample path', initial: '0010000001', wide: true,
        hint: 'one 0 (conforming) or 1 (nonconforming) per item, in order' },
      { name: 'path-at', label: 'or a path simulated at (%)', initial: '', hint: 'instead of a path typed' },
      { name: 'seed', label: 'Seed of the simulated path', initial: '', hint: 'optional (1)' },
      { name: 'more-than', label: 'P(more than m items), m', initial: '', hint: 'optional' },
      { name: 'at', label: 'OC at (%)', initial: '', hint: 'optional: the OC table at these qualities' },
    ],
    async render(context) {
      const doc = context.doc;
      const designQuery = context.asked.without('at');
      const [design, figures] = await Promise.all([C.api('sequential-design', designQuery, context.signal),
        C.pictures.ofCommand('sequential-curve', context.asked, context.signal)]);
      const parts = [...tables.remarks(doc)];
      parts.push(sections.section('The plan', [planFacts(doc)], 'plan'));
      if (design.ok) {
        parts.push(sections.section('At both points', [pointsTable(design.body)], 'points'));
        parts.push(sections.section('Acceptance and rejection numbers', [numbersTable(design.body),
          tables.csvActions('sequential-design-csv', designQuery, 'sequential design')], 'numbers'));
      }
      parts.push(sections.picturesSection(figures));
      parts.push(sections.section('OC and ASN table', [curveTable(doc),
        tables.csvActions('sequential-curve-csv', context.asked, 'sequential curve')], 'oc'));
      return parts;
    },
  });
})(window.Classroom);
