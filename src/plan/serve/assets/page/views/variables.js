// By variables: plans n,k on a measured characteristic, normal, with one
// limit on the measurement or two, sigma known or unknown, as the four commands
// of `varnoke-plan variables` give them: the OC and levels of plans with
// attribute plans beside them (curve), a plan at two risk points (assess),
// the smallest plan for two risk points beside the textbook formulas' plan
// and the attribute plan of the same points (design), and the decision on a
// lot from measurements pasted or from their summary (decide). The setting
// and the plan stay when the task changes; the lot's plan is its own.
'use strict';

(function (C) {
  const { element, numbers, tables, sections } = C;
  const { fixed, percentText } = numbers;

  const TASKS = ['curve', 'assess', 'design', 'decide'];
  const taskOf = (query) => (TASKS.includes(query.get('task')) ? query.get('task') : 'curve');
  const SETTING = ['known-sigma', 'limits', 'split', 'm', 'm-lower', 'm-upper'];
  const RISKS = ['aql', 'uql', 'rql', 'ltpd', 'alpha', 'beta', 'yield'];
  // The longest query the page sends: the server reads a request line of up
  // to 8 KiB, path and all.
  const MAX_TARGET = 8000;

  // ---- words ------------------------------------------------------------------

  // The setting as the command line states it above its results.
  function settingText(doc, separate, byM) {
    const known = doc.sigma === 'known';
    const spread = known ? '\u03c3' : 's';
    const lines = [known ? 'Plans by variables, \u03c3 known.'
      : 'Plans by variables, \u03c3 unknown (estimated by the sample standard deviation s, with n \u2212 1 ' +
        'degrees of freedom).'];
    if (doc.limits !== 2) {
      lines.push('One limit: accept when Q = (U \u2212 x\u0304)/' + spread + ', or (x\u0304 \u2212 L)/' + spread +
        ', is at least k.' + (byM ? ' A plan n with an M is the plan whose M is M (the same OC).' : ''));
    } else {
      lines.push('Two limits, the M-method: ' + (separate
        ? 'accept when p\u0302L \u2264 ML, p\u0302U \u2264 MU and p\u0302L + p\u0302U \u2264 the larger M.'
        : 'accept when p\u0302L + p\u0302U \u2264 M, the estimates of the fractions below L and above U.'));
      lines.push(doc.split === 0.5 ? 'The process centred between the limits: half of its nonconforming ' +
        'fraction above U.' : 'The process with ' + numbers.g(100 * doc.split, 10) + ' % of its nonconforming ' +
        'fraction above U.');
    }
    return element('div', { class: 'setting', id: 'setting' }, lines.map((text) => element('p', { text })));
  }

  // A plan's M as the command line prints it: percent, "-" where the
  // estimate is not defined, "ML/MU" for separate M's.
  function mText(plan) {
    if (typeof plan.m_lower === 'number') return percentText(plan.m_lower) + '/' + percentText(plan.m_upper);
    return typeof plan.m === 'number' ? percentText(plan.m) : '-';
  }

  // The plan line of assess: "n=44, k=1.311 (M = 9.400 %)".
  function planLine(plan, byM) {
    if (typeof plan.m_lower === 'number') return plan.label + ' (separate M\u2019s)';
    if (byM) return plan.label + ' (k = ' + numbers.g(plan.k, 10) + ')';
    return plan.label + ' (M = ' + mText(plan) + ' %)';
  }

  // A quality index as decide prints it: six decimals, or infinity.
  function indexText(q) {
    if (q === null || q === undefined) return 'infinity';
    return fixed(q, 6);
  }

  function estimateText(percent) {
    return typeof percent === 'number' ? percentText(percent) + ' %' : '-';
  }

  // The sample of a plan: n measured, or the units of an attribute plan's stages.
  function sampleText(plan) {
    if (typeof plan.n === 'number') return String(plan.n);
    return plan.stages.map((stage) => stage.n).join(' + ');
  }

  // ---- tables -----------------------------------------------------------------

  // Every curve of a variables curve document, in the pictures' order: the
  // plans by variables, then the attribute plans.
  function columnsOf(doc) {
    return [...doc.plans, ...(doc.attribute_plans || [])];
  }

  // The levels of the plans with the sample size and M of each (and the MSD
  // with two limits), as curve's text prints them.
  function levelsTable(doc, plans, options) {
    const two = doc.limits === 2;
    const headings = (options && options.headings) || ['AQL', 'IQL', 'UQL'];
    const columns = [{ title: 'Plan' }, { title: 'sample size n', key: 'n', numeric: true },
      { title: 'M %', key: 'm', numeric: true },
      ...['aql', 'iql', 'uql'].map((key, k) => ({ title: headings[k], key, numeric: true }))];
    if (two) columns.push({ title: 'MSD/(U\u2212L)', key: 'msd', numeric: true });
    const rows = plans.map((plan, j) => {
      const cells = [{ node: tables.planName(plan.label, j) }, sampleText(plan),
        plan.stages ? '-' : mText(plan), ...['aql', 'iql', 'uql'].map((key) => percentText(plan.levels[key]))];
      if (two) cells.push(typeof plan.msd_over_range === 'number' ? fixed(plan.msd_over_range, 6) : '');
      return cells;
    });
    return tables.table({ id: (options && options.id) || 'levels', caption: options.caption, columns, rows,
      rowHeaders: true, rowAttributes: (r) => ({ 'data-plan': r }) });
  }

  // The OC table of a curve document (with AOQ and ATI under rectifying
  // inspection), as curve's text prints it.
  function ocTable(doc, options) {
    const plans = columnsOf(doc);
    const rectifying = typeof doc.lot_size === 'number';
    const first = plans[0].points;
    const columns = [{ title: 'percent', key: 'percent', numeric: true }];
    plans.forEach((plan, j) => {
      columns.push({ node: element('span', {}, ['Pa of ', tables.planName(plan.label, j)]), key: 'pa-' + j,
        numeric: true });
      if (rectifying) {
        columns.push({ title: 'AOQ % of ' + plan.label, key: 'aoq-' + j, numeric: true },
          { title: 'ATI of ' + plan.label, key: 'ati-' + j, numeric: true });
      }
    });
    columns.push({ title: 'level', key: 'level' });
    const percents = tables.percentCells(first.map((point) => point.percent));
    const byProbability = { byProbability: Boolean(options && options.byProbability) };
    const rows = first.map((point, i) => {
      const cells = [percents[i]];
      for (const plan of plans) {
        const p = plan.points[i];
        cells.push(fixed(p.pa, 6));
        if (rectifying) cells.push(fixed(p.aoq, 6), fixed(p.ati, 3));
      }
      cells.push(point.level ? levelName(point.level, doc, byProbability) : '');
      return cells;
    });
    return tables.table({ id: 'oc-table', tall: true, columns, rows,
      caption: 'Operating characteristic: probability of acceptance at each quality (percent nonconforming)' +
        (rectifying ? ', with the average outgoing quality AOQ and the average total inspection ATI of lots of ' +
          'N = ' + doc.lot_size : ''),
      rowAttributes: (r) => (first[r].level ? { class: 'level-row' } : {}) });
  }

  // A level row's name as the text gives it ("AQL of n=44, k=1.311"), or by
  // its probability where a risk point named AQL is on the screen.
  function levelName(name, doc, options) {
    if (!(options && options.byProbability)) return name;
    const probability = { AQL: doc.yield, IQL: 0.5, UQL: 1 - doc.yield };
    return name.replace(/^(AQL|IQL|UQL) of /, (whole, level) =>
      'Pa = ' + numbers.shortNumber(probability[level]) + ' for ');
  }

  // ---- the parts of the tasks ---------------------------------------------------

  // Pa at a risk point, what it must be, and whether it is.
  function riskFact(label, pa, bound, met, fact) {
    return [label, fixed(pa, 6) + ' (' + bound + ': ' + (met ? 'met' : 'not met') + ')',
      { 'data-fact': fact, class: met ? 'met' : 'failed', 'data-met': met ? 'yes' : 'no' }];
  }

  function pointFacts(doc, plan, meets, prefix) {
    const [atAql, atUql] = [plan.pa_at_aql, plan.pa_at_uql];
    return [
      riskFact('Pa at the producer\u2019s point P1 = ' + numbers.shortNumber(doc.aql) + ' %', atAql,
        'at least ' + numbers.shortNumber(1 - doc.alpha), meets.aql, prefix + 'pa-at-aql'),
      riskFact('Pa at the consumer\u2019s point P2 = ' + numbers.shortNumber(doc.uql) + ' %', atUql,
        'at most ' + numbers.shortNumber(doc.beta), meets.uql, prefix + 'pa-at-uql'),
    ];
  }

  function verdict(meets, id, subject) {
    const text = sections.verdictText(meets).replace(/^The plan/, subject || 'The plan');
    return element('p', { class: 'verdict ' + (meets.aql && meets.uql ? 'met' : 'failed'), id, text });
  }

  function msdFact(plan, doc) {
    if (typeof plan.msd_over_range !== 'number') return null;
    return ['MSD, the largest ' + (doc.sigma === 'known' ? '\u03c3' : 's') + ' with which a lot can be accepted',
      fixed(plan.msd_over_range, 6) + ' (U \u2212 L)', { 'data-fact': 'msd' }];
  }

  // The levels' headings at a plan's two risk points.
  function riskHeadings(doc) {
    const acceptance = typeof doc.yield === 'number' ? doc.yield : 1 - doc.alpha;
    const rejection = typeof doc.yield === 'number' ? doc.yield : 1 - doc.beta;
    return sections.probabilityHeadings(acceptance, rejection);
  }

  // The OC of variables plans (with attribute plans beside them): the
  // pictures of curve, its OC table and CSV.
  async function curveParts(query, signal, options) {
    const [curve, figures] = await Promise.all([C.api('variables-curve', query, signal),
      C.pictures.ofCommand('variables-curve', query, signal)]);
    if (!curve.ok) return { figures, nodes: [] };
    return { curve: curve.body, figures, nodes: [sections.section('OC table', [ocTable(curve.body, options),
      tables.csvActions('variables-curve-csv', query, 'variables curve')], 'oc')] };
  }

  // The smallest attribute plan (binomial) for the same two risk points.
  async function attributePlan(asked, signal) {
    const design = await C.api('design', asked.only(...RISKS), signal);
    if (!design.ok || design.body.refusal || !design.body.plans.length) return null;
    return design.body;
  }

  // The attribute plan as curve reads it: n/ac for a single sample.
  function attributeNotation(doc) {
    const stages = doc.plans[0].stages;
    if (stages.length === 1 && stages[0].re === stages[0].ac + 1) return stages[0].n + '/' + stages[0].ac;
    return sections.notation(stages);
  }

  // A curve request for plans by variables in the setting of `asked`.
  function curveQuery(plans, asked, attribute) {
    const query = new C.Query();
    for (const plan of plans) query.append('plan', plan);
    for (const pair of asked.only(...SETTING).pairs) query.append(pair[0], pair[1]);
    if (attribute) query.append('attribute', attribute);
    return query;
  }

  // ---- curve --------------------------------------------------------------------

  async function renderCurve(context) {
    const doc = context.doc;
    const asked = context.asked;
    const all = columnsOf(doc);
    const parts = [settingText(doc, doc.plans.some((plan) => typeof plan.m_lower === 'number'), asked.has('m'))];
    parts.push(sections.section('Quality levels', [
      levelsTable(doc, all, { caption: 'Exact quality levels in percent nonconforming: AQL where Pa = ' +
        numbers.shortNumber(doc.yield) + ', IQL where Pa = 0.5, UQL where Pa = ' +
        numbers.shortNumber(1 - doc.yield) + (doc.attribute_plans ? '; the attribute plans binomial' : '') }),
      doc.limits === 2 ? element('p', { class: 'hint', text: 'MSD: the largest ' +
        (doc.sigma === 'known' ? '\u03c3' : 's') + ' with which a lot can be accepted, as a multiple of U \u2212 L.' })
        : null,
      doc.attribute_plans ? element('p', { class: 'explanation', id: 'sample-sizes', text: 'The sample sizes side ' +
        'by side: ' + all.map((plan) => plan.label + (plan.stages ? ' inspects ' : ' measures ') + sampleText(plan) +
          ' units').join('; ') + '. A plan by variables measures each unit; a plan by attributes only says ' +
          'whether it conforms.' }) : null,
    ], 'levels-part'));
    if (typeof doc.lot_size === 'number') {
      parts.push(sections.section('Rectifying inspection of lots of N = ' + doc.lot_size + ' units', [
        tables.facts(all.map((plan) => ['AOQL of ' + plan.label, percentText(plan.aoql.percent) + ' % at ' +
          percentText(plan.aoql.at) + ' %']), 'aoql'),
        element('p', { class: 'explanation', text: 'Rejected lots are inspected 100 % and their nonconforming ' +
          'units replaced.' })], 'rectifying'));
    }
    const figures = await C.pictures.ofCommand('variables-curve', asked, context.signal);
    parts.push(sections.picturesSection(figures));
    parts.push(sections.section('OC table', [ocTable(doc),
      tables.csvActions('variables-curve-csv', asked, 'variables curve')], 'oc'));
    return parts;
  }

  // ---- assess ---------------------------------------------------------------------

  async function renderAssess(context) {
    const doc = context.doc;
    const asked = context.asked;
    const plan = doc.plans[0];
    const byM = asked.has('m');
    const attribute = await attributePlan(asked, context.signal);
    const notation = attribute ? attributeNotation(attribute) : null;
    const [oc, figures] = await Promise.all([
      curveParts(curveQuery(asked.getAll('plan'), asked, notation), context.signal, { byProbability: true }),
      C.pictures.ofCommand('variables-assess', asked, context.signal)]);
    const judged = { pa_at_aql: doc.pa_at_aql, pa_at_uql: doc.pa_at_uql };
    const parts = [settingText(doc, typeof plan.m_lower === 'number', byM),
      sections.section('The plan at both points', [
        element('p', { class: 'plan-found', id: 'plan-found' }, [tables.planName(planLine(plan, byM), 0)]),
        tables.facts([...pointFacts(doc, judged, doc.meets, ''), msdFact(plan, doc)].filter(Boolean), 'judgement'),
        verdict(doc.meets, 'verdict'),
        levelsTable(doc, [plan], { headings: riskHeadings(doc),
          caption: 'Exact quality levels of the plan, in percent nonconforming' }),
      ], 'judged')];
    if (attribute) {
      parts.push(attributeSection(attribute, [['by variables, \u03c3 ' + doc.sigma, plan.label, plan.n]]));
    }
    parts.push(sections.picturesSection([...figures, ...oc.figures]));
    return parts.concat(oc.nodes);
  }

  // The attribute plan of the same two points, and the sample sizes side by
  // side: `variables` lists [kind, label, n] of the plans by variables.
  function attributeSection(attribute, variables) {
    const found = attribute.plans[0];
    const rows = [...variables.map(([kind, label, n]) => [kind, label, String(n), 'measured']),
      ['by attributes', found.label, sampleText(found), 'inspected: conforming or not']];
    return sections.section('By attributes, for the same two points', [
      tables.facts([['The smallest attribute plan (binomial)', found.label + ', Pa ' + fixed(found.points[0].pa, 6) +
        ' at P1 and ' + fixed(found.points[1].pa, 6) + ' at P2', { 'data-fact': 'attribute-plan' }]], 'attribute'),
      tables.table({ id: 'sample-sizes', caption: 'The sample sizes side by side, for the same protection',
        rowHeaders: true, columns: [{ title: '' }, { title: 'plan', key: 'plan' },
          { title: 'sample size n', key: 'n', numeric: true }, { title: 'each unit', key: 'unit' }], rows }),
      element('p', { class: 'explanation', text: 'A measurement says more than a verdict on a unit: the plan by ' +
        'variables reaches the two risk points with fewer units, if the characteristic is normal.' }),
    ], 'attribute-part');
  }

  // ---- design ----------------------------------------------------------------------

  async function renderDesign(context) {
    const doc = context.doc;
    const asked = context.asked;
    if (doc.refusal) return [settingText(doc, false, false),
      element('p', { class: 'refusal', id: 'refusal', text: 'No plan: ' + doc.refusal + '.' })];
    const plan = doc.plans[0];
    const f = doc.formula_plan;
    const found = plan.n + ',' + String(doc.k);
    const other = asked.has('known-sigma') ? asked.without('known-sigma') : asked.without().append('known-sigma', '1');
    const [attribute, otherDesign] = await Promise.all([attributePlan(asked, context.signal),
      C.api('variables-design', other, context.signal)]);
    const notation = attribute ? attributeNotation(attribute) : null;
    const [oc, figures] = await Promise.all([
      curveParts(curveQuery([found], asked, notation), context.signal, { byProbability: true }),
      C.pictures.ofCommand('variables-design', asked, context.signal)]);
    const parts = [settingText(doc, false, false)];
    const range = 'Every k from ' + fixed(doc.k_range[0], 6) + ' to ' + fixed(doc.k_range[1], 6) +
      ' meets both points with n = ' + doc.n + (typeof doc.m_range[0] === 'number' && typeof doc.m_range[1] === 'number'
      ? ' (M from ' + percentText(doc.m_range[0]) + ' % to ' + percentText(doc.m_range[1]) + ' %)' : '');
    parts.push(sections.section('The smallest plan', [
      element('p', { class: 'plan-found', id: 'plan-found' }, [tables.planName('n = ' + doc.n + ', k = ' +
        fixed(doc.k, 6) + ' (M = ' + mText(plan) + ' %)', 0)]),
      tables.facts([['The k that meet both points', range, { 'data-fact': 'k-range' }],
        ['The k given', 'the largest: Pa at the producer\u2019s point is 1 \u2212 \u03b1, and the consumer\u2019s risk ' +
          'the smallest this n allows'],
        ...pointFacts(doc, doc, doc.meets, ''),
        msdFact(plan, doc)].filter(Boolean), 'judgement'),
      levelsTable(doc, [plan], { headings: riskHeadings(doc),
        caption: 'Exact quality levels of the plan, in percent nonconforming' }),
    ], 'judged'));
    const formulaItems = [['The formulas\u2019 n and k', 'n = ((z\u03b1 + z\u03b2)/(zp1 \u2212 zp2))\u00b2' +
      (doc.sigma === 'unknown' ? ' (1 + k\u00b2/2)' : '') + ' = ' + fixed(f.n_raw, 4) +
      ', k = (zp1 z\u03b2 + zp2 z\u03b1)/(z\u03b1 + z\u03b2) = ' + fixed(f.k, 6), { 'data-fact': 'formula' }]];
    const formulaParts = [];
    if (typeof f.n === 'number') {
      formulaItems.push(['Formula plan', 'n = ' + f.n + ', k = ' + fixed(f.k, 6) + ', exact:',
        { 'data-fact': 'formula-plan' }]);
      formulaItems.push(...pointFacts(doc, f, f.meets, 'formula-'));
      formulaParts.push(verdict(f.meets, 'formula-verdict', 'The formula plan'));
    } else {
      formulaItems.push(['Formula plan', 'that n is beyond the largest sample by variables (100000)']);
    }
    parts.push(sections.section('The textbook formulas', [tables.facts(formulaItems, 'formula-facts'),
      ...formulaParts, element('p', { class: 'explanation', text: 'The formulas approximate the OC; the ' +
        'exact risks of their plan show what the approximation costs.' })], 'formula-part'));
    const variables = [['by variables, \u03c3 ' + doc.sigma + ' (this design)', plan.label, doc.n]];
    if (typeof f.n === 'number') {
      variables.push(['the formula plan, \u03c3 ' + doc.sigma, 'n=' + f.n + ', k=' + fixed(f.k, 6), f.n]);
    }
    if (otherDesign.ok && !otherDesign.body.refusal) {
      const body = otherDesign.body;
      variables.push(['by variables, \u03c3 ' + body.sigma, body.plans[0].label, body.n]);
    }
    if (attribute) parts.push(attributeSection(attribute, variables));
    parts.push(sections.picturesSection([...figures, ...oc.figures]));
    return parts.concat(oc.nodes);
  }

  // ---- decide ------------------------------------------------------------------------

  function ruleText(doc) {
    const plan = doc.plan;
    if (doc.rule === 'k-method') return plan.label + ' (M = ' + mText(plan) + ' %), the k-method: accept when Q \u2265 k';
    if (typeof plan.m_lower === 'number') return plan.label + ', the M-method with separate M\u2019s';
    return plan.label + ' (M = ' + percentText(doc.m) + ' %' + (plan.label.includes('M=') ? ', k = ' +
      numbers.g(plan.k, 10) : '') + '), the M-method: accept when the estimate is at most M';
  }

  async function renderDecide(context) {
    const doc = context.doc;
    const known = doc.sigma === 'known';
    const spread = known ? '\u03c3' : 's';
    const lower = doc.limits.lower, upper = doc.limits.upper;
    const items = [['Lot', 'n = ' + doc.n + ' measurements: mean ' + numbers.g(doc.mean, 6) +
      (typeof doc.sd === 'number' ? ', standard deviation s = ' + numbers.g(doc.sd, 6) : ''), { 'data-fact': 'lot' }],
    ['\u03c3', known ? 'known: ' + numbers.g(doc.sigma_value, 6) + ' (the indices use it' +
      (typeof doc.sd === 'number' ? '; s is shown, not used)' : ')') : 'unknown: the indices use s',
    { 'data-fact': 'sigma' }]];
    if (lower !== null) {
      items.push(['Lower limit L = ' + numbers.g(lower, 6), 'Q_L = (x\u0304 \u2212 L)/' + spread + ' = ' +
        indexText(doc.q_lower), { 'data-fact': 'q-lower' }]);
    }
    if (upper !== null) {
      items.push(['Upper limit U = ' + numbers.g(upper, 6), 'Q_U = (U \u2212 x\u0304)/' + spread + ' = ' +
        indexText(doc.q_upper), { 'data-fact': 'q-upper' }]);
    }
    const estimates = [lower !== null ? 'below L ' + estimateText(doc.p_lower) : null,
      upper !== null ? 'above U ' + estimateText(doc.p_upper) : null, 'total ' + estimateText(doc.p_total)];
    items.push(['Estimated percent nonconforming (minimum-variance unbiased)', estimates.filter(Boolean).join(', '),
      { 'data-fact': 'estimates' }]);
    items.push(['Plan', ruleText(doc), { 'data-fact': 'rule' }]);
    if (typeof doc.msd === 'number') {
      const used = known ? doc.sigma_value : doc.sd;
      items.push(['MSD', numbers.g(doc.msd, 6) + ' (no lot with ' + spread + ' above it can be accepted; ' + spread +
        ' is ' + numbers.g(used, 6) + ')', { 'data-fact': 'msd' }]);
    }
    const accepted = doc.decision === 'accept';
    const parts = [sections.section('The lot', [tables.facts(items, 'lot-facts'),
      ...(doc.notes || []).map((note) => element('p', { class: 'notes', role: 'note', text: 'Note: ' + note + '.' })),
      element('p', { class: 'verdict ' + (accepted ? 'met' : 'failed'), id: 'decision',
        text: 'Decision: ' + (accepted ? 'ACCEPT' : 'REJECT') + ' (' + doc.reason + ')' }),
      element('p', { class: 'explanation', text: 'The command line says the same with its exit status: 0 when ' +
        'the lot is accepted, 3 when it is rejected.' })], 'decided')];
    return parts;
  }

  // ---- the command line of a lot pasted --------------------------------------------

  function shellWord(text) {
    return /^[A-Za-z0-9._+,:\/=-]+$/.test(text) ? text : "'" + text.replace(/'/g, "'\\''") + "'";
  }

  // The measurements pasted, given to the command on standard input.
  function decideCommandLine(asked) {
    const lines = asked.getAll('data').join('').split('\n');
    if (lines.length > 1 && lines[lines.length - 1] === '') lines.pop();
    const plans = asked.only('plan').pairs;
    const rest = asked.without('plan', 'data').pairs;
    return "printf '%s\\n' " + lines.map(shellWord).join(' ') + ' | ' +
      C.commandLine('variables decide', new C.Query([...plans, ['plan', '-'], ...rest]));
  }

  // ---- the view --------------------------------------------------------------------

  const RENDER = { curve: renderCurve, assess: renderAssess, design: renderDesign, decide: renderDecide };
  const only = (...tasks) => ({ field: 'task', values: tasks });
  const twoLimits = { field: 'limits', values: ['2'] };
  const fromData = { field: 'source', values: ['data'] };
  const fromSummary = { field: 'source', values: ['summary'] };

  C.addView('variables', {
    title: 'Variables',
    group: 'variables',
    endpoint: (query) => 'variables-' + taskOf(query),
    endpoints: ['variables-curve', 'variables-assess', 'variables-design', 'variables-decide', 'variables-curve-csv',
      'variables-curve-pictures', 'variables-assess-pictures', 'variables-design-pictures', 'design'],
    command: (query) => 'variables ' + taskOf(query),
    // The lot's plan is the page's field "lot-plan".
    apiQuery: (query) => new C.Query(query.without('task', 'source').pairs.map(([name, value]) =>
      [name === 'lot-plan' ? 'plan' : name, value])),
    errorFields: (query) => (taskOf(query) === 'decide' ? { plan: 'lot-plan' } : {}),
    commandLine: (query, asked) => (taskOf(query) === 'decide' && asked.has('data') ? decideCommandLine(asked)
      : C.commandLine('variables ' + taskOf(query), asked)),
    check(asked) {
      const target = '/api/variables-decide?' + asked.toString();
      if (!asked.has('data') || (target.length <= MAX_TARGET && asked.pairs.length <= 64)) return null;
      return { field: 'data', message: 'too many measurements for the page (its request holds about ' +
        MAX_TARGET + ' characters): the command line takes a file of any length, varnoke-plan variables decide ' +
        'PLAN FILE' };
    },
    fields: [
      { name: 'task', kind: 'select', label: 'Task', initial: 'curve', omitIf: 'curve', wide: true,
        options: [['curve', 'plans: their OC and quality levels'], ['assess', 'a plan at two risk points'],
          ['design', 'the smallest plan for two risk points'], ['decide', 'a lot: the decision from its measurements']] },
      { name: 'plan', kind: 'plans', split: /[\s;]+/, label: 'Plans n,k', wide: true, initial: '44,1.311',
        onlyFor: only('curve', 'assess'),
        hint: 'n measurements and the acceptability constant k (44,1.311), or n alone with its M; for the OC, ' +
          'several with blanks between' },
      { name: 'lot-plan', label: 'Plan n,k', initial: '5,1.53', onlyFor: only('decide'),
        hint: 'n measurements and k (5,1.53), or n alone with its M' },
      { name: 'known-sigma', kind: 'select', label: 'Standard deviation \u03c3', initial: '', omitIf: '',
        options: [['', 'unknown'], ['1', 'known']], onlyFor: only('curve', 'assess', 'design'),
        hint: 'unknown: estimated by the sample\u2019s s' },
      { name: 'limits', kind: 'select', label: 'Limits on the measurement', initial: '1', omitIf: '1',
        options: [['1', 'one: U or L'], ['2', 'two: L and U']],
        onlyFor: only('curve', 'assess', 'design'), hint: 'one: the k-method; two: the M-method' },
      { name: 'split', label: 'Share of p above U', initial: '', onlyFor: twoLimits,
        hint: 'optional: 0 \u2026 1 (0.5: the process centred between the limits)' },
      ...C.designViews.RISK_FIELDS.map((field) => Object.assign({}, field, { onlyFor: only('assess', 'design') })),
      { name: 'yield', label: 'Yield 1 \u2212 \u03b1', initial: '', onlyFor: only('curve'),
        hint: 'optional: AQL where Pa = yield, UQL where Pa = 1 \u2212 yield (0.95)' },
      { name: 'at', label: 'OC at (%)', initial: '', onlyFor: only('curve'),
        hint: 'optional: the OC table at these qualities, 1,5,10' },
      { name: 'lot-size', label: 'Lot size for AOQ, ATI', initial: '', onlyFor: only('curve'),
        hint: 'optional: rectifying inspection of lots of N' },
      { name: 'attribute', kind: 'plans', label: 'Attribute plans beside', initial: '77/7', onlyFor: only('curve'),
        hint: 'optional: n/ac or n/ac/re+\u2026 (binomial), the sample sizes side by side' },
      { name: 'source', kind: 'select', label: 'The lot', initial: 'data', omitIf: 'data', onlyFor: only('decide'),
        options: [['data', 'its measurements'], ['summary', 'their summary: mean and s']] },
      { name: 'data', kind: 'lines', label: 'Measurements', wide: true, initial: '197\n188\n184\n205\n201\n',
        onlyFor: fromData, hint: 'one number a line, pasted as they stand (or a CSV text, with its column)' },
      { name: 'column', label: 'CSV column', initial: '', onlyFor: fromData,
        hint: 'optional: a name from the first line, or a number from 1' },
      { name: 'mean', label: 'Mean x\u0304', initial: '', onlyFor: fromSummary },
      { name: 'sd', label: 'Standard deviation s', initial: '', onlyFor: fromSummary,
        hint: 'of the sample; needed with \u03c3 unknown' },
      { name: 'sigma', label: 'Known \u03c3', initial: '', onlyFor: only('decide'),
        hint: 'optional: the process\u2019s \u03c3; empty, \u03c3 unknown and estimated by s' },
      { name: 'lower', label: 'Lower limit L', initial: '', onlyFor: only('decide'), hint: 'L, U or both' },
      { name: 'upper', label: 'Upper limit U', initial: '209', onlyFor: only('decide'),
        hint: 'both: the M-method with the plan\u2019s M' },
      { name: 'm', label: 'M (%)', initial: '', onlyFor: only('curve', 'assess', 'decide'),
        hint: 'optional: the plan by its M, written n alone' },
      { name: 'm-lower', label: 'M_L (%)', initial: '', onlyFor: [only('curve', 'assess', 'decide'),
        [only('decide'), twoLimits]], hint: 'optional, two limits: a separate M for the lower limit, with M_U' },
      { name: 'm-upper', label: 'M_U (%)', initial: '', onlyFor: [only('curve', 'assess', 'decide'),
        [only('decide'), twoLimits]], hint: 'optional, two limits: a separate M for the upper limit, with M_L' },
    ],
    async render(context) {
      return [...tables.remarks(context.doc), ...(await RENDER[taskOf(context.query)](context))];
    },
  });
})(window.Classroom);
