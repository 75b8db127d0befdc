// Bayesian acceptance sampling: a beta prior on the process's fraction
// nonconforming p, and the four questions of `bayes`: what a sample says
// (the posterior, its regions below the AQL, between and above the RQL, the
// Bayes factors: infer), what the rest of a lot holds (the posterior
// predictive: lot), which plans reach a stated evidence (plan), and what a
// classical plan's decision says about p (assess). The prior's inputs stay
// when the question changes.
'use strict';

(function (C) {
  const { element, numbers, tables, sections } = C;
  const { fixed, percentText, probabilityFromLog, factorFromLog } = numbers;

  const TASKS = ['infer', 'lot', 'plan', 'assess'];
  const taskOf = (query) => (TASKS.includes(query.get('task')) ? query.get('task') : 'infer');

  const FACTOR_WORDS = 'A Bayes factor says how many times the sample multiplied the odds of one region against ' +
    'the other: posterior odds = Bayes factor \u00d7 prior odds. It is not a probability (a factor of 30 is not ' +
    '\u201c30 %\u201d nor \u201c30 to 1 that p < RQL\u201d unless the prior odds were even).';

  function g10(x) {
    return numbers.g(x, 10);
  }

  // The prior as the command line states it, with what its kind means.
  function priorParts(doc) {
    const prior = doc.prior;
    const lines = [element('p', { id: 'prior', 'data-fact': 'prior',
      text: 'Prior on the process\u2019s fraction nonconforming p: ' + prior.kind + ', Beta(a = ' + g10(prior.a) +
        ', b = ' + g10(prior.b) + ')' })];
    if (prior.kind === 'impartial') {
      lines.push(element('p', { class: 'explanation', text: 'Its median is the RQL ' + percentText(doc.rql) +
        ' % (even odds for p < RQL and p \u2265 RQL before the sample), and its mode is ' +
        percentText(prior.mode) + ' %.' }));
    } else if (prior.kind === 'history') {
      const h = prior.history;
      lines.push(element('p', { class: 'explanation', text: 'From ' + h.nonconforming + ' nonconforming in ' +
        h.units + ' units inspected before, on Beta(' + numbers.g(h.base.a) + ', ' + numbers.g(h.base.b) + ').' }));
    } else if (prior.kind === 'uniform') {
      lines.push(element('p', { class: 'explanation',
        text: 'Every fraction from 0 to 100 % equally likely before the sample.' }));
    }
    return lines;
  }

  function regionLabels(doc) {
    const aql = percentText(doc.aql) + ' %', rql = percentText(doc.rql) + ' %';
    return ['P(p < AQL ' + aql + ')', 'P(' + aql + ' \u2264 p < ' + rql + ')', 'P(p \u2265 RQL ' + rql + ')'];
  }

  function regions(view) {
    return [probabilityFromLog(view.log_p_below_aql), probabilityFromLog(view.log_p_between),
      probabilityFromLog(view.log_p_above_rql)];
  }

  function interval(pair) {
    return percentText(pair[0]) + ' % to ' + percentText(pair[1]) + ' %';
  }

  function modeAbsence(view) {
    return view.a === 1 && view.b === 1 ? 'none (uniform)' : 'none (U-shaped)';
  }

  // Regions, summaries and intervals of the prior and the posterior side by side.
  function betaTable(doc) {
    const level = numbers.g(100 * doc.level) + ' %';
    const labels = [...regionLabels(doc), 'mean', 'median', 'mode', level + ' central interval',
      level + ' highest density'];
    const cells = [doc.prior, doc.posterior].map((view) => [...regions(view), percentText(view.mean) + ' %',
      percentText(view.median) + ' %', typeof view.mode === 'number' ? percentText(view.mode) + ' %' : 'none',
      interval(view.interval), view.hdi ? interval(view.hdi) : modeAbsence(view)]);
    return tables.table({ id: 'beta-table', rowHeaders: true, caption: 'The prior and the posterior',
      columns: [{ title: '' }, { title: 'prior', key: 'prior', numeric: true },
        { title: 'posterior', key: 'posterior', numeric: true }],
      rows: labels.map((label, i) => [label, cells[0][i], cells[1][i]]) });
  }

  function lnText(log) {
    return isFinite(log) ? fixed(log, 6) : 'undefined';
  }

  function factorsTable(doc) {
    const f = doc.bayes_factors;
    const rows = [['p < RQL against p \u2265 RQL', doc.log_bf],
      ['p < AQL against p \u2265 RQL', f.below_aql_vs_above_rql.log_bf],
      ['p < AQL against between', f.below_aql_vs_between.log_bf],
      ['between against p \u2265 RQL', f.between_vs_above_rql.log_bf]];
    return tables.table({ id: 'factors', rowHeaders: true, caption: 'Bayes factors of the sample',
      columns: [{ title: 'hypotheses' }, { title: 'Bayes factor', key: 'bf', numeric: true },
        { title: 'ln', key: 'ln', numeric: true }],
      rows: rows.map(([label, log]) => [label, factorFromLog(log), lnText(log)]) });
  }

  function densityTable(doc, columns) {
    const percents = tables.percentCells(doc.density.map((point) => point.percent));
    return tables.table({ id: 'density-table', tall: true, caption: 'Densities at each p (per percentage point)',
      columns: [{ title: 'p (%)', key: 'percent', numeric: true },
        ...columns.map(([key, title]) => ({ title, key, numeric: true }))],
      rows: doc.density.map((point, k) => [percents[k], ...columns.map(([key]) =>
        (typeof point[key] === 'number' ? numbers.g(point[key], 6) : ''))]) });
  }

  async function renderInfer(context, figures) {
    const doc = context.doc;
    return [
      sections.section('Prior and posterior', [...priorParts(doc),
        element('p', { text: 'Sample: ' + doc.sample.d + ' nonconforming in ' + doc.sample.n + ' units.' }),
        element('p', { 'data-fact': 'posterior', text: 'Posterior: Beta(a = ' + g10(doc.posterior.a) + ', b = ' +
          g10(doc.posterior.b) + ').' }),
        betaTable(doc)], 'posterior'),
      sections.section('Evidence', [factorsTable(doc),
        element('p', { id: 'reading', text: 'Reading: ' + doc.reading + '.' }),
        element('p', { 'data-fact': 'after', text: 'After the sample P(p < RQL) = ' +
          probabilityFromLog(doc.posterior.log_p_below_rql) + ' and P(p \u2265 RQL) = ' +
          probabilityFromLog(doc.posterior.log_p_above_rql) + '.' }),
        element('p', { class: 'explanation', text: FACTOR_WORDS })], 'evidence'),
      sections.picturesSection(figures),
      sections.section('Densities', [densityTable(doc, [['prior', 'prior'], ['posterior', 'posterior']]),
        tables.csvActions('bayes-infer-csv', context.asked, 'bayes infer')], 'densities'),
    ];
  }

  async function renderLot(context, figures) {
    const doc = context.doc;
    const lot = doc.lot;
    const g = doc.good_at_most, r = doc.bad_above;
    const n = doc.sample.n, d = doc.sample.d;
    const chances = tables.table({ id: 'lot-regions', rowHeaders: true,
      caption: 'The nonconforming units D of the whole lot (the ' + d + ' found and those not yet seen)',
      columns: [{ title: '' }, { title: 'probability', key: 'probability', numeric: true }],
      rows: [['P(D \u2264 ' + g + '), at most AQL \u00d7 N', probabilityFromLog(lot.log_good)],
        ['P(' + g + ' < D \u2264 ' + r + ')', probabilityFromLog(lot.log_between)],
        ['P(D > ' + r + '), more than RQL \u00d7 N', probabilityFromLog(lot.log_bad)],
        ['expected D', numbers.g(doc.expected_defectives, 6)]] });
    const classes = doc.class_width > 1;
    let cumulative = 0;
    const distribution = tables.table({ id: 'distribution', tall: true,
      caption: 'Distribution of D (predictive: the process\u2019s p is not known, only its posterior)' +
        (doc.distribution.length && (doc.distribution[0].defectives > d ||
          doc.distribution[doc.distribution.length - 1].defectives_to < doc.lot_size)
          ? '; the counts left out hold at most 1e-12 of the probability on either side' : ''),
      columns: [{ title: classes ? 'D (class)' : 'D', key: 'defectives', numeric: true },
        { title: 'probability', key: 'probability', numeric: true },
        { title: 'cumulative', key: 'cumulative', numeric: true }],
      rows: doc.distribution.map((row) => {
        cumulative += row.probability;
        return [classes ? row.defectives + ' \u2026 ' + row.defectives_to : String(row.defectives),
          numbers.e(row.probability, 6), fixed(cumulative, 6)];
      }) });
    return [
      sections.section('Prior, sample and posterior', [...priorParts(doc),
        element('p', { text: 'Sample: ' + d + ' nonconforming in ' + n + ' units of a lot of ' + doc.lot_size + '; ' +
          (doc.lot_size - n) + ' units not inspected.' }),
        element('p', { 'data-fact': 'posterior', text: 'Posterior: Beta(a = ' + g10(doc.posterior.a) + ', b = ' +
          g10(doc.posterior.b) + '); P(p < RQL) = ' + probabilityFromLog(doc.posterior.log_p_below_rql) +
          ', Bayes factor ' + factorFromLog(doc.log_bf) + ' (ln ' + fixed(doc.log_bf, 6) + ').' })], 'posterior'),
      sections.section('The lot', [chances], 'lot'),
      sections.picturesSection(figures),
      sections.section('Distribution of the lot\u2019s nonconforming units', [distribution,
        tables.csvActions('bayes-lot-csv', context.asked, 'bayes lot')], 'distribution-part'),
    ];
  }

  async function renderPlan(context, figures) {
    const doc = context.doc;
    const pa = (value) => probabilityFromLog(Math.log(value));
    const rows = doc.plans.map((p) => [String(p.c), String(p.n), probabilityFromLog(Math.log(p.posterior_below_rql)),
      factorFromLog(p.log_bf), fixed(p.log_bf, 6), pa(p.pa_at_aql), pa(p.pa_at_rql), pa(p.pa_prior)]);
    const parts = [sections.section('The prior', [...priorParts(doc),
      element('p', { text: 'P(p < RQL ' + percentText(doc.rql) + ' %) = ' +
        probabilityFromLog(doc.prior.log_p_below_rql) + ' before the sample.' })], 'prior-part')];
    const words = 'For each acceptance number c, the smallest sample n (up to ' + doc.max_n + ') at which every ' +
      'outcome of at most c nonconforming gives a Bayes factor of at least ' + numbers.g(doc.required_bf) +
      ' for p < RQL against p \u2265 RQL.';
    const table = tables.table({ id: 'plans', caption: words,
      columns: [{ title: 'c', key: 'c', numeric: true }, { title: 'n', key: 'n', numeric: true },
        { title: 'P(p<RQL|c)', key: 'posterior', numeric: true }, { title: 'BF', key: 'bf', numeric: true },
        { title: 'ln BF', key: 'ln-bf', numeric: true }, { title: 'Pa(AQL)', key: 'pa-aql', numeric: true },
        { title: 'Pa(RQL)', key: 'pa-rql', numeric: true }, { title: 'Pa(prior)', key: 'pa-prior', numeric: true }],
      rows });
    parts.push(sections.section('Plans that reach the evidence', [table,
      tables.csvActions('bayes-plan-csv', context.asked, 'bayes plan'),
      element('p', { class: 'explanation', text: 'P(p<RQL|c): the posterior probability of p < RQL after c ' +
        'nonconforming in n. BF: the Bayes factor of that outcome, the posterior odds of p < RQL over its prior ' +
        'odds; fewer nonconforming give more. Pa(AQL), Pa(RQL): the classical probability of acceptance of the ' +
        'plan (n, c) for a process at the AQL and at the RQL (binomial OC). Pa(prior): the probability of ' +
        'accepting, before the sample, over the prior\u2019s spread of p.' }),
      element('p', { class: 'explanation', text: FACTOR_WORDS }),
      doc.refusal ? element('p', { class: 'refusal', id: 'refusal', text: doc.refusal + '.' }) : null], 'plans-part'));
    parts.push(sections.picturesSection(figures));
    return parts;
  }

  async function renderAssess(context, figures) {
    const doc = context.doc;
    const rejects = isFinite(doc.log_pr_prior);
    const labels = regionLabels(doc);
    const columns = [doc.prior, doc.accepted, doc.rejected].map(regions);
    const rows = labels.map((label, i) => [label, columns[0][i], columns[1][i], rejects ? columns[2][i] : '-']);
    rows.push(['BF, p < RQL against p \u2265 RQL', '', factorFromLog(doc.accepted.log_bf),
      rejects ? factorFromLog(doc.rejected.log_bf) : '-']);
    const table = tables.table({ id: 'through-prior', rowHeaders: true,
      caption: 'What the decision tells about p, for processes spread as the prior says',
      columns: [{ title: '' }, { title: 'prior', key: 'prior', numeric: true },
        { title: 'given accepted', key: 'accepted', numeric: true },
        { title: 'given rejected', key: 'rejected', numeric: true }], rows });
    return [
      sections.section('The plan through the prior', [...priorParts(doc),
        element('p', { 'data-fact': 'classical', text: 'Plan ' + doc.plan.label + ': classical probability of ' +
          'acceptance ' + fixed(doc.pa_at_aql, 6) + ' at the AQL ' + percentText(doc.aql) + ' %, ' +
          fixed(doc.pa_at_rql, 6) + ' at the RQL ' + percentText(doc.rql) + ' %.' }),
        element('p', { 'data-fact': 'before', text: 'Before the sample, over the prior: P(accept) = ' +
          probabilityFromLog(doc.log_pa_prior) + ', P(reject) = ' + probabilityFromLog(doc.log_pr_prior) + '.' }),
        table,
        element('p', { text: 'Given accepted: ' + doc.accepted.reading + '.' }),
        rejects ? element('p', { text: 'Given rejected: ' + doc.rejected.reading + '.' }) : null,
        element('p', { class: 'explanation', text: 'The classical OC says how often a process at a stated p is ' +
          'accepted; the columns given accepted and given rejected say what the decision tells about p, for ' +
          'processes spread as the prior says.' }),
        element('p', { class: 'explanation', text: FACTOR_WORDS })], 'assessed'),
      sections.picturesSection(figures),
      sections.section('Densities', [densityTable(doc, [['prior', 'prior'], ['accepted', 'given accepted'],
        ['rejected', 'given rejected']]), tables.csvActions('bayes-assess-csv', context.asked, 'bayes assess')],
      'densities'),
    ];
  }

  const RENDER = { infer: renderInfer, lot: renderLot, plan: renderPlan, assess: renderAssess };
  const only = (...tasks) => ({ field: 'task', values: tasks });
  const byPrior = (...kinds) => ({ field: 'prior', values: kinds });

  C.addView('bayes', {
    title: 'Bayesian',
    group: 'bayes',
    endpoint: (query) => 'bayes-' + taskOf(query),
    endpoints: TASKS.map((task) => 'bayes-' + task),
    command: (query) => 'bayes ' + taskOf(query),
    fields: [
      { name: 'task', kind: 'select', label: 'Question', initial: 'infer', wide: true,
        options: [['infer', 'a sample: prior and posterior'], ['lot', 'the rest of the lot: predictive'],
          ['plan', 'plans for a Bayes factor'], ['assess', 'a classical plan through the prior']] },
      { name: 'aql', label: 'AQL (%)', initial: '1' },
      { name: 'rql', label: 'RQL (%)', initial: '5', hint: 'above the AQL' },
      { name: 'prior', kind: 'select', label: 'Prior on p', initial: 'impartial', omitIf: 'impartial',
        options: [['impartial', 'impartial: median at the RQL'], ['uniform', 'uniform'],
          ['history', 'from history: D nonconforming in M before'], ['beta', 'Beta(a, b) given']] },
      { name: 'mode', label: 'Mode of the prior (%)', initial: '', onlyFor: byPrior('impartial'),
        hint: 'optional: the AQL' },
      { name: 'history', label: 'History D/M', initial: '2/100', onlyFor: byPrior('history'),
        hint: 'D nonconforming in M units inspected before' },
      { name: 'a', label: 'a', initial: '', onlyFor: byPrior('beta', 'history'),
        hint: 'the prior\u2019s a, or the base prior\u2019s a of a history (1)' },
      { name: 'b', label: 'b', initial: '', onlyFor: byPrior('beta', 'history'),
        hint: 'the prior\u2019s b, or the base prior\u2019s b of a history (1)' },
      { name: 'n', label: 'Sample size n', initial: '30', onlyFor: only('infer', 'lot') },
      { name: 'd', label: 'Nonconforming found d', initial: '1', onlyFor: only('infer', 'lot') },
      { name: 'level', label: 'Level of the intervals', initial: '', onlyFor: only('infer'), hint: 'optional (0.95)' },
      { name: 'lot', label: 'Lot size N', initial: '200', onlyFor: only('lot'), hint: 'at least the sample' },
      { name: 'bf', label: 'Bayes factor to reach', initial: '', onlyFor: only('plan'),
        hint: 'for p < RQL against p \u2265 RQL (30: strong)' },
      { name: 'max-n', label: 'Largest sample searched', initial: '', onlyFor: only('plan'), hint: 'optional (1000)' },
      { name: 'max-c', label: 'Largest acceptance number', initial: '', onlyFor: only('plan'), hint: 'optional (10)' },
      { name: 'plan', kind: 'plans', label: 'Classical plan n/c', initial: '50/1', onlyFor: only('assess'),
        hint: 'a single plan: n/ac or "n ac"' },
    ],
    async render(context) {
      const task = taskOf(context.query);
      const figures = await C.pictures.ofCommand(context.endpoint, context.asked, context.signal);
      return [...tables.remarks(context.doc), ...(await RENDER[task](context, figures))];
    },
  });
})(window.Classroom);
