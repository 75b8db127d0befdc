// Standard: the plan of the standard sampling scheme for a lot, a level and
// a preferred AQL, as its table prints it (single, double or multiple
// sampling) with the command line's notes of the look-up; the plan judged,
// and the OC of the plans. With the scheme's OC, the switching scheme of
// normal and tightened inspection as `standard --scheme-oc` gives it: its
// long-run Pa beside its two plans', the fractions of lots on each, the
// ASN, the lots until inspection stops, and the single plan of the same
// risk points; then the scheme with reduced inspection (its reduced plan,
// rule and table).
'use strict';

(function (C) {
  const { element, numbers, tables, sections } = C;
  const { fixed, percentText } = numbers;

  function acceptance(ac) {
    return ac < 0 ? '#' : String(ac);
  }

  function criteria(entry) {
    const stages = entry.printed_stages;
    return stages.map((s, i) => (stages.length > 1 ? (i === 0 ? 'first ' : 'second ') : '') + 'sample ' + s.n +
      ', Ac ' + acceptance(s.ac) + ', Re ' + s.re).join('; ');
  }

  function samplingName(count) {
    return count === 1 ? 'single' : count === 2 ? 'double' : 'multiple';
  }

  // A multiple plan as the table prints it: the cumulative samples, the
  // acceptance and rejection numbers of each stage.
  function multipleTable(entry) {
    let cumulative = 0;
    const sizes = entry.printed_stages.map((s) => (cumulative += s.n));
    const rows = [['cumulative sample', ...sizes.map(String)],
      ['Ac (cumulative)', ...entry.printed_stages.map((s) => acceptance(s.ac))],
      ['Re (cumulative)', ...entry.printed_stages.map((s) => String(s.re))]];
    return element('div', {}, [
      tables.table({ id: 'stages-' + entry.inspection, class: 'stages', rowHeaders: true,
        caption: 'The stages of the ' + entry.inspection + ' plan',
        columns: [{ title: 'stage' }, ...sizes.map((_, k) => ({ title: String(k + 1), numeric: true }))], rows }),
      entry.printed_stages.some((s) => s.ac < 0)
        ? element('p', { class: 'hint', text: '# = the lot cannot be accepted at that stage.' }) : null,
    ]);
  }

  function planHeading(entry) {
    const count = entry.printed_stages.length;
    if (count > 2) {
      return entry.inspection + ' inspection, multiple sampling: ' + count + ' samples of ' + entry.printed_stages[0].n;
    }
    return entry.inspection + ' inspection, ' + samplingName(count) + ' sampling: ' + criteria(entry);
  }

  function codeLetter(query, letter) {
    return element('p', { class: 'code-letter', id: 'code-letter' }, [
      'Lot of ' + query.get('lot') + ', inspection level ' + (query.get('level') || 'II') + ', AQL ' +
      (query.get('aql') || '1.0') + ': code letter ', element('strong', { 'data-fact': 'code_letter', text: letter }),
      ' (MIL-STD-105E)']);
  }

  async function renderPlans(context) {
    const doc = context.doc;
    const entries = Array.isArray(doc.scheme) ? doc.scheme : [doc];
    const first = entries[0];
    const aql = context.query.get('aql') || '1.0';
    const parts = [codeLetter(context.query, first.code_letter)];
    const judged = entries.filter((entry) => entry.levels);
    entries.forEach((entry) => {
      const notation = sections.notation(entry.stages);
      const items = [['Plan for curve', notation, { 'data-fact': 'plan-' + entry.inspection }]];
      if (typeof entry.pa_at_aql === 'number') {
        items.push(['Pa at the AQL of ' + percentText(parseFloat(aql)) + numbers.unitOf(entry.model),
          fixed(entry.pa_at_aql, 4), { 'data-fact': 'pa-at-aql-' + entry.inspection }]);
      } else {
        items.push(['OC', 'none: the lot is inspected whole']);
      }
      parts.push(element('div', { class: 'standard-plan', 'data-inspection': entry.inspection }, [
        element('h3', { text: planHeading(entry) }),
        entry.printed_stages.length > 2 ? multipleTable(entry) : null,
        entry.table_notes.length ? element('ul', { class: 'table-notes' },
          entry.table_notes.map((note) => element('li', { text: note }))) : null,
        tables.facts(items),
      ]));
    });
    if (!judged.length) return parts;
    const names = judged.map((entry) => entry.inspection + ': ' + sections.planName(entry.stages));
    parts.push(sections.section('Quality levels', [tables.levelsTable(first, judged, {
      names,
      headings: sections.probabilityHeadings(first.yield, first.yield),
      caption: 'Exact quality levels in ' + C.conventions.models[first.model].quality +
        ' (the standard\u2019s AQL is an index; these are the qualities at the probabilities named)',
    })], 'levels-part'));
    const curveQuery = sections.curveQuery(judged.map((entry) => entry.stages), first);
    const oc = await sections.ocSections(curveQuery, curveQuery, context.signal, { names, byProbability: true });
    return parts.concat(oc.nodes);
  }

  // "1.2e+31" lots until discontinuation, "never" where there is no end.
  function lotsText(lots) {
    if (lots === null || lots === undefined) return 'never';
    return lots < 1e6 ? fixed(lots, 1) : numbers.g(lots, 3);
  }

  function schemeLevelWord(level, yieldFraction) {
    const probabilities = { AQL: yieldFraction, IQL: 0.5, UQL: 1 - yieldFraction };
    return level.replace(/^(AQL|IQL|UQL) of the scheme$/, (whole, name) =>
      'Pa = ' + numbers.g(probabilities[name]) + ' for the scheme');
  }

  function schemeTable(doc) {
    const points = doc.scheme.points;
    const percents = tables.percentCells(points.map((p) => p.percent));
    const columns = [{ title: doc.model === 'poisson' ? 'per 100 units' : 'percent', key: 'percent', numeric: true },
      { node: element('span', {}, ['Pa of ', tables.planName('the scheme', 0)]), key: 'pa', numeric: true },
      { node: element('span', {}, ['Pa of ', tables.planName('normal', 1)]), key: 'pa-normal', numeric: true },
      { node: element('span', {}, ['Pa of ', tables.planName('tightened', 2)]), key: 'pa-tightened', numeric: true },
      { title: 'lots on normal', key: 'normal', numeric: true },
      { title: 'lots on tightened', key: 'tightened', numeric: true },
      { title: 'ASN (units a lot)', key: 'asn', numeric: true },
      { title: 'lots to stop', key: 'lots', numeric: true }, { title: 'level', key: 'level' }];
    const rows = points.map((p, k) => [percents[k], fixed(p.pa, 6), fixed(p.pa_normal, 6), fixed(p.pa_tightened, 6),
      fixed(p.normal, 6), fixed(p.tightened, 6), fixed(p.asn, 3), lotsText(p.lots_until_discontinued),
      p.level ? schemeLevelWord(p.level, doc.yield) : '']);
    return tables.table({ id: 'scheme-table', tall: true, columns, rows,
      caption: 'The scheme at each quality (' + C.conventions.models[doc.model].quality + '; fractions of lots; ' +
        'ASN in units a lot)',
      rowAttributes: (r) => (points[r].level ? { class: 'level-row' } : {}) });
  }

  function reducedLevelWord(level, yieldFraction) {
    const probabilities = { AQL: yieldFraction, IQL: 0.5, UQL: 1 - yieldFraction };
    return level.replace(/^(AQL|IQL|UQL) of the scheme with reduced inspection$/, (whole, name) =>
      'Pa = ' + numbers.g(probabilities[name]) + ' with reduced inspection');
  }

  // The scheme with reduced inspection at each quality, as the command's
  // second table.
  function reducedSchemeTable(doc) {
    const points = doc.scheme_with_reduced.points;
    const percents = tables.percentCells(points.map((p) => p.percent));
    const columns = [{ title: doc.model === 'poisson' ? 'per 100 units' : 'percent', key: 'percent', numeric: true },
      { node: element('span', {}, ['Pa of ', tables.planName('the scheme with reduced inspection', 3)]), key: 'pa',
        numeric: true },
      { title: 'Pa of the reduced plan', key: 'pa-reduced', numeric: true },
      { title: 'lots on normal', key: 'normal', numeric: true },
      { title: 'lots on tightened', key: 'tightened', numeric: true },
      { title: 'lots on reduced', key: 'reduced', numeric: true },
      { title: 'ASN (units a lot)', key: 'asn', numeric: true }, { title: 'level', key: 'level' }];
    const rows = points.map((p, k) => [percents[k], fixed(p.pa, 6), fixed(p.pa_reduced, 6), fixed(p.normal, 6),
      fixed(p.tightened, 6), fixed(p.reduced, 6), fixed(p.asn, 3), p.level ? reducedLevelWord(p.level, doc.yield) : '']);
    return tables.table({ id: 'scheme-reduced-table', tall: true, columns, rows,
      caption: 'The scheme with reduced inspection at each quality (' + C.conventions.models[doc.model].quality +
        '; fractions of lots; ASN in units a lot)',
      rowAttributes: (r) => (points[r].level ? { class: 'level-row' } : {}) });
  }

  // The reduced plan with its gap in words, as the command prints it.
  function reducedLine(entry) {
    let text = sections.notation(entry.stages);
    const last = entry.printed_stages[entry.printed_stages.length - 1];
    if (last.re > last.ac + 1) {
      const low = last.ac + 1;
      const high = last.re - 1;
      text += '; printed Re ' + last.re + ': ' + (low === high ? 'a count of ' + low : 'counts ' + low + ' to ' + high);
      text += (entry.printed_stages.length > 1 ? ' at the last stage' : '') + ' accepted, normal inspection reinstated';
    }
    if (entry.letter_used !== entry.code_letter) text += ', code letter ' + entry.letter_used;
    if (entry.single_instead_of_double || entry.single_instead_of_multiple) text += ', the single plan';
    if (entry.double_instead_of_multiple) text += ', the double plan';
    return text;
  }

  function reducedSchemeSection(doc) {
    const withReduced = doc.scheme_with_reduced;
    const rule = withReduced.rule.charAt(0).toUpperCase() + withReduced.rule.slice(1) + ' (“This action will ' +
      'have little effect on the operating properties of the scheme”); production at a steady rate and ' +
      'reduced inspection desired are taken as given; normal and tightened as above, run on as if never ' +
      'discontinued. The reduced plan’s levels count acceptance at Ac or below; its Pa in the table counts ' +
      'every lot it accepts.';
    const reduced = withReduced.reduced_plan;
    const items = [['reduced', reducedLine(reduced), { 'data-fact': 'plan-reduced' }]];
    if (reduced.levels) {
      const unit = numbers.unitOf(doc.model);
      items.push(['Levels of the reduced plan', 'AQL ' + percentText(reduced.levels.aql) + unit + ', IQL ' +
        percentText(reduced.levels.iql) + unit + ', UQL ' + percentText(reduced.levels.uql) + unit,
      { 'data-fact': 'levels-reduced' }]);
    }
    return sections.section('The switching scheme with reduced inspection, the limit numbers dropped', [
      tables.facts(items, 'scheme-reduced-plan'),
      element('p', { class: 'rule', text: rule }),
      reducedSchemeTable(doc),
    ], 'scheme-reduced');
  }

  function planLine(entry) {
    let note = '';
    if (entry.letter_used !== entry.code_letter) note += ', code letter ' + entry.letter_used;
    if (entry.single_instead_of_double || entry.single_instead_of_multiple) note += ', the single plan';
    if (entry.double_instead_of_multiple) note += ', the double plan';
    return sections.notation(entry.stages) + note;
  }

  async function renderScheme(context) {
    const doc = context.doc;
    const query = context.asked.without('scheme-oc');
    const figures = await C.pictures.ofCommand('scheme-oc', query, context.signal);
    const r = doc.rules;
    const stages = query.get('stages');
    const sampling = stages === '7' || stages === 'multiple' ? 'multiple'
      : stages === '2' || stages === 'double' ? 'double' : 'single';
    const parts = [codeLetter(context.query, doc.code_letter)];
    const planItems = [['normal', planLine(doc.normal), { 'data-fact': 'plan-normal' }],
      ['tightened', planLine(doc.tightened), { 'data-fact': 'plan-tightened' }]];
    const rules = 'Normal to tightened when 2 of ' + r.window + ' or fewer consecutive lots are rejected; back to ' +
      'normal after ' + r.accepted_to_return + ' consecutive lots accepted on tightened; inspection discontinued ' +
      'after ' + r.discontinue_after + ' consecutive lots on tightened. The long-run figures are those of the ' +
      'scheme run on as if it were never discontinued; \u201clots to stop\u201d is the expected number of lots ' +
      'from the start until it is.';
    parts.push(sections.section('The switching scheme of normal and tightened inspection, ' + sampling + ' sampling', [
      tables.facts(planItems, 'scheme-plans'),
      doc.normal.inspect_all || doc.tightened.inspect_all
        ? element('p', { text: 'A first sample is at least the lot of ' + context.query.get('lot') + ': the ' +
          'standard inspects every unit then; the figures here are those of the plans\u2019 samples from the ' +
          'process.' }) : null,
      element('p', { class: 'rule', text: rules }),
      element('p', { class: 'rule', text: 'Reduced inspection is ' + doc.reduced + '.' }),
    ], 'scheme'));
    const yieldText = fixed(doc.yield, 2);
    const levelled = [{ label: 'the scheme', levels: doc.scheme.levels }];
    if (doc.normal.levels) levelled.push({ label: 'normal: ' + sections.planName(doc.normal.stages), levels: doc.normal.levels });
    if (doc.tightened.levels) {
      levelled.push({ label: 'tightened: ' + sections.planName(doc.tightened.stages), levels: doc.tightened.levels });
    }
    // The fourth curve of the picture.
    levelled.push({ label: 'the scheme with reduced inspection', levels: doc.scheme_with_reduced.levels });
    parts.push(sections.section('Quality levels', [tables.levelsTable(doc, levelled, {
      headings: sections.probabilityHeadings(doc.yield, doc.yield),
      caption: 'Exact quality levels in ' + C.conventions.models[doc.model].quality + ' at yield ' + yieldText +
        ' (the standard\u2019s AQL is an index; these are the qualities at the probabilities named)',
    })], 'levels-part'));
    parts.push(sections.picturesSection(figures));
    parts.push(sections.section('The scheme\u2019s OC table', [schemeTable(doc),
      tables.csvActions('scheme-oc-csv', query, 'standard --scheme-oc')], 'oc'));
    const single = doc.equivalent_single_plan;
    const levels = doc.scheme.levels;
    const compared = (asn) => {
      const saved = 100 * (1 - asn / single.n);
      return fixed(Math.abs(saved), 0) + ' % ' + (saved >= 0 ? 'fewer' : 'more');
    };
    const unit = numbers.unitOf(doc.model);
    const requirement = 'Pa at least ' + yieldText + ' at ' + percentText(levels.aql) + unit + ', at most ' +
      fixed(1 - doc.yield, 2) + ' at ' + percentText(levels.uql) + unit;
    const items = [['The single plan with the scheme\u2019s two risk points', requirement]];
    if (typeof single.n === 'number') {
      items.push(['Plan', 'n = ' + single.n + ', Ac = ' + single.ac + ' (Pa ' + fixed(single.pa_at_aql, 4) + ' and ' +
        fixed(single.pa_at_uql, 4) + ' there)', { 'data-fact': 'single-plan' }]);
      items.push(['The scheme inspects', fixed(single.scheme_asn_at_aql, 1) + ' units a lot at ' +
        percentText(levels.aql) + unit + ' (' + compared(single.scheme_asn_at_aql) + ') and ' +
        fixed(single.scheme_asn_at_uql, 1) + ' at ' + percentText(levels.uql) + unit + ' (' +
        compared(single.scheme_asn_at_uql) + ')', { 'data-fact': 'saving' }]);
    } else {
      items.push(['Plan', 'none (' + single.problem + ')']);
    }
    parts.push(sections.section('What the scheme saves', [tables.facts(items, 'equivalent')], 'equivalent'));
    parts.push(reducedSchemeSection(doc));
    return parts;
  }

  const plansOnly = { field: 'scheme-oc', values: ['0'] };
  const schemeOnly = { field: 'scheme-oc', values: ['1'] };

  C.addView('standard', {
    title: 'Standard',
    endpoint: 'standard',
    endpoints: ['standard', 'scheme-oc-csv', 'scheme-oc-pictures'],
    command: 'standard',
    fields: [
      { name: 'lot', label: 'Lot size N', initial: '2000' },
      { name: 'level', kind: 'select', label: 'Inspection level', options: (c) => c.inspection_levels, initial: 'II' },
      { name: 'aql', kind: 'select', label: 'AQL of the standard (%)', options: (c) => c.preferred_aqls,
        initial: '1.0', hint: 'above 10: nonconformities per 100 units' },
      { name: 'stages', kind: 'select', label: 'Sampling', options: [['1', 'single'], ['2', 'double'],
        ['7', 'multiple (7 stages)']], initial: '1' },
      { name: 'scheme-oc', kind: 'select', label: 'The switching scheme', initial: '0', omitIf: '0',
        options: [['0', 'the plans alone'], ['1', 'its OC under the switching rules']] },
      { name: 'inspection', kind: 'select', label: 'Inspection', options: (c) => c.inspections, initial: 'normal',
        onlyFor: plansOnly },
      { name: 'finite', kind: 'select', label: 'Model', onlyFor: plansOnly,
        options: [['0', 'binomial'], ['1', 'hypergeometric, the lot of N']], initial: '0', omitIf: '0' },
      { name: 'yield', label: 'Yield of the levels', initial: '', hint: 'Pa at the first level (0.95)' },
      { name: 'scheme', kind: 'select', label: 'Plans', onlyFor: plansOnly,
        options: [['0', 'this inspection'], ['1', 'normal, tightened and reduced']], initial: '0', omitIf: '0' },
      { name: 'at', label: 'Scheme OC at (%)', initial: '', onlyFor: schemeOnly,
        hint: 'optional: the scheme\u2019s table at these qualities' },
    ],
    render: (context) => (context.doc.scheme && !Array.isArray(context.doc.scheme) && context.doc.rules
      ? renderScheme(context) : renderPlans(context)),
  });
})(window.Classroom);
