// The parts that views share: a titled section; the OC of plans found or
// typed (the table of `curve` with its CSV, and the command line's pictures);
// the judgement of a plan at two risk points as assess prints it.
'use strict';

(function (C) {
  const { element, numbers, tables } = C;

  function section(title, nodes, id) {
    return element('section', { class: 'part', id: id || null }, [element('h2', { text: title }), ...nodes]);
  }

  // The plan in the notation of several stages, what curve reads back as it
  // (# where a stage cannot accept).
  function notation(stages) {
    return stages.map((s) => s.n + '/' + (s.ac < 0 ? '#' : s.ac) + '/' + s.re).join('+');
  }

  // A plan's name where its notation is too wide (more than two stages), as
  // the pictures' legends name it: "7 samples of 32, last Ac 6, Re 7".
  function planName(stages) {
    if (stages.length <= 2) return notation(stages);
    const last = stages[stages.length - 1];
    const same = stages.every((s) => s.n === stages[0].n);
    const units = stages.reduce((sum, s) => sum + s.n, 0);
    return (same ? stages.length + ' samples of ' + stages[0].n : stages.length + ' stages of ' + units +
      ' units in all') + ', last Ac ' + last.ac + ', Re ' + last.re;
  }

  // The section of a view's pictures, when there are any.
  function picturesSection(figures) {
    return figures.length ? section('Pictures', [element('div', { class: 'pictures' }, figures)], 'pictures') : null;
  }

  // The model of a document as query parameters.
  function modelQuery(doc) {
    const query = new C.Query();
    if (doc.model === 'hypergeometric') query.append('lot', doc.lot);
    if (doc.model === 'poisson') query.append('poisson', '1');
    return query;
  }

  // A curve request for plans (lists of stages) under the model of `doc`,
  // with the yield when curve takes it.
  function curveQuery(plansStages, doc, extra) {
    const query = new C.Query();
    for (const stages of plansStages) query.append('plan', notation(stages));
    for (const pair of modelQuery(doc).pairs) query.append(pair[0], pair[1]);
    if (typeof doc.yield === 'number' && doc.yield >= 0.75 && doc.yield <= 0.99) query.append('yield', doc.yield);
    for (const pair of (extra || new C.Query()).pairs) query.append(pair[0], pair[1]);
    return query;
  }

  // The OC table of `query` with its CSV and command line, and the pictures
  // of `picturesQuery`: fetched side by side.
  async function ocSections(query, picturesQuery, signal, options) {
    const byProbability = Boolean(options && options.byProbability);
    const [curve, figures] = await Promise.all([C.api('curve', query, signal),
      C.pictures.pictures(picturesQuery, signal, byProbability)]);
    const nodes = [];
    if (figures.length) nodes.push(picturesSection(figures));
    if (curve.ok) {
      nodes.push(section('OC table', [
        tables.ocTable(curve.body, options),
        element('div', { class: 'table-actions' }, [tables.csvButton(query),
          tables.commandNote(C.commandLine('curve', query) + ' --csv')]),
      ], 'oc'));
      const stages = tables.stageTables(curve.body, options);
      if (stages.length) nodes.push(section('Decisions by stage', stages, 'stage-decisions'));
    }
    return { nodes, curve: curve.ok ? curve.body : null };
  }

  // A quality of a risk point, with the D it stands for in a lot: "1 %", "1 %
  // in a lot of 50 is D = 1, that is 2 %".
  function pointText(point, doc) {
    const unit = numbers.unitOf(doc.model);
    let text = numbers.shortNumber(point.percent) + unit;
    if (typeof point.defectives === 'number') {
      const used = 100 * point.defectives / doc.lot;
      text += ' in a lot of ' + doc.lot + ' is D = ' + point.defectives;
      if (numbers.percentText(used) !== numbers.percentText(point.percent)) {
        text += ', that is ' + numbers.shortNumber(used) + ' %';
      }
    }
    return text;
  }

  function verdictText(meets) {
    if (meets.aql && meets.uql) return 'The plan meets both points.';
    if (meets.aql) return 'The plan does not meet the consumer\u2019s point.';
    if (meets.uql) return 'The plan does not meet the producer\u2019s point.';
    return 'The plan meets neither point.';
  }

  // Pa at both risk points, what each requires, whether it is met, the ASN
  // of a plan of several stages, and the verdict.
  function judgement(doc) {
    const plan = doc.plans[0];
    const [atAql, atUql] = plan.points;
    const met = (ok) => ({ class: ok ? 'met' : 'failed', 'data-met': ok ? 'yes' : 'no' });
    const items = [
      ['Pa at the producer\u2019s point P1 = ' + pointText(atAql, doc),
        numbers.probability(atAql.pa) + ' (at least ' + numbers.shortNumber(1 - doc.alpha) + ': ' +
        (doc.meets.aql ? 'met' : 'not met') + ')', Object.assign({ 'data-fact': 'pa-at-aql' }, met(doc.meets.aql))],
      ['Pa at the consumer\u2019s point P2 = ' + pointText(atUql, doc),
        numbers.probability(atUql.pa) + ' (at most ' + numbers.shortNumber(doc.beta) + ': ' +
        (doc.meets.uql ? 'met' : 'not met') + ')', Object.assign({ 'data-fact': 'pa-at-uql' }, met(doc.meets.uql))],
    ];
    if (plan.stages.length > 1) {
      items.push(['Average sample number', numbers.fixed(atAql.asn, 3) + ' at P1, ' + numbers.fixed(atUql.asn, 3) +
        ' at P2', { 'data-fact': 'asn' }]);
    }
    const verdict = element('p', { class: 'verdict ' + (doc.meets.aql && doc.meets.uql ? 'met' : 'failed'),
      id: 'verdict', text: verdictText(doc.meets) });
    return [tables.facts(items, 'judgement'), verdict];
  }

  // The levels' headings where a risk point named AQL is on the screen: the
  // qualities at their probabilities.
  function probabilityHeadings(acceptance, rejection) {
    return ['quality at Pa = ' + numbers.shortNumber(acceptance), 'at Pa = 0.5 (IQL)',
      'at Pa = ' + numbers.shortNumber(1 - rejection)];
  }

  // The pictures of a plan judged at two risk points.
  function riskQuery(query, doc) {
    return query.without('yield').append('aql', doc.aql).append('uql', doc.uql)
      .append('alpha', doc.alpha).append('beta', doc.beta);
  }

  C.sections = { section, notation, planName, picturesSection, modelQuery, curveQuery, ocSections, pointText, verdictText, judgement,
    probabilityHeadings, riskQuery };
})(window.Classroom);
