// Standard: the plan of the standard sampling scheme for a lot, a level and
// a preferred AQL, as its table prints it with the command line's notes of
// the look-up; the plan judged, and the OC of the plans.
'use strict';

(function (C) {
  const { element, numbers, tables, sections } = C;

  function criteria(entry) {
    const stages = entry.printed_stages;
    return stages.map((s, i) => (stages.length > 1 ? (i === 0 ? 'first ' : 'second ') : '') + 'sample ' + s.n +
      ', Ac ' + s.ac + ', Re ' + s.re).join('; ');
  }

  C.addView('standard', {
    title: 'Standard',
    endpoint: 'standard',
    fields: [
      { name: 'lot', label: 'Lot size N', initial: '2000' },
      { name: 'level', kind: 'select', label: 'Inspection level', options: (c) => c.inspection_levels, initial: 'II' },
      { name: 'aql', kind: 'select', label: 'AQL of the standard (%)', options: (c) => c.preferred_aqls,
        initial: '1.0', hint: 'above 10: nonconformities per 100 units' },
      { name: 'inspection', kind: 'select', label: 'Inspection', options: (c) => c.inspections, initial: 'normal' },
      { name: 'stages', kind: 'select', label: 'Sampling', options: [['1', 'single'], ['2', 'double']], initial: '1' },
      { name: 'finite', kind: 'select', label: 'Model',
        options: [['0', 'binomial'], ['1', 'hypergeometric, the lot of N']], initial: '0', omitIf: '0' },
      { name: 'yield', label: 'Yield of the levels', initial: '', hint: 'Pa at the first level (0.95)' },
      { name: 'scheme', kind: 'select', label: 'Plans',
        options: [['0', 'this inspection'], ['1', 'normal, tightened and reduced']], initial: '0', omitIf: '0' },
    ],
    async render(context) {
      const doc = context.doc;
      const entries = Array.isArray(doc.scheme) ? doc.scheme : [doc];
      const first = entries[0];
      const aql = context.query.get('aql') || '1.0';
      const parts = [element('p', { class: 'code-letter', id: 'code-letter' }, [
        'Lot of ' + context.query.get('lot') + ', inspection level ' + (context.query.get('level') || 'II') +
        ', AQL ' + aql + ': code letter ', element('strong', { 'data-fact': 'code_letter', text: first.code_letter }),
        ' (MIL-STD-105E)'])];
      const judged = entries.filter((entry) => entry.levels);
      entries.forEach((entry) => {
        const notation = sections.notation(entry.stages);
        const items = [['Plan for curve', notation, { 'data-fact': 'plan-' + entry.inspection }]];
        if (typeof entry.pa_at_aql === 'number') {
          items.push(['Pa at the AQL of ' + numbers.percentText(parseFloat(aql)) + numbers.unitOf(entry.model),
            numbers.fixed(entry.pa_at_aql, 4), { 'data-fact': 'pa-at-aql-' + entry.inspection }]);
        } else {
          items.push(['OC', 'none: the lot is inspected whole']);
        }
        parts.push(element('div', { class: 'standard-plan', 'data-inspection': entry.inspection }, [
          element('h3', { text: entry.inspection + ' inspection, ' + (entry.printed_stages.length > 1 ? 'double' :
            'single') + ' sampling: ' + criteria(entry) }),
          entry.table_notes.length ? element('ul', { class: 'table-notes' },
            entry.table_notes.map((note) => element('li', { text: note }))) : null,
          tables.facts(items),
        ]));
      });
      if (!judged.length) return parts;
      const names = judged.map((entry) => entry.inspection + ': ' + sections.notation(entry.stages));
      parts.push(sections.section('Quality levels', [tables.levelsTable(first, judged, {
        names,
        headings: sections.probabilityHeadings(first.yield, first.yield),
        caption: 'Exact quality levels in ' + C.conventions.models[first.model].quality +
          ' (the standard\u2019s AQL is an index; these are the qualities at the probabilities named)',
      })], 'levels-part'));
      const curveQuery = sections.curveQuery(judged.map((entry) => entry.stages), first);
      const oc = await sections.ocSections(curveQuery, curveQuery, context.signal, { names, byProbability: true });
      return parts.concat(oc.nodes);
    },
  });
})(window.Classroom);
