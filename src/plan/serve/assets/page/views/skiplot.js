// Skip-lot sampling SkSP-2 on a reference plan, as `skiplot` gives it:
// every lot inspected until i in a row are accepted, then a random fraction
// f of the lots until an inspected lot is rejected; the OC over the
// reference plan's, the fraction of lots inspected, the ASN per lot, the
// levels of both, AOQ and ATI with a lot size.
'use strict';

(function (C) {
  const { element, numbers, tables, sections } = C;
  const { fixed, percentText } = numbers;

  function levelsLine(levels, unit) {
    return 'AQL ' + percentText(levels.aql) + unit + ', IQL ' + percentText(levels.iql) + unit + ', UQL ' +
      percentText(levels.uql) + unit;
  }

  function skipTable(doc) {
    const lot = doc.model === 'hypergeometric';
    const rectifying = doc.points.some((p) => typeof p.aoq === 'number');
    const unit = numbers.unitOf(doc.model);
    const columns = [{ title: doc.model === 'poisson' ? 'per 100 units' : 'percent', key: 'percent', numeric: true }];
    if (lot) columns.push({ title: 'D', key: 'defectives', numeric: true });
    columns.push({ node: element('span', {}, ['Pa of ', tables.planName('skip-lot', 0)]), key: 'pa', numeric: true },
      { node: element('span', {}, ['Pa of ', tables.planName('reference', 1)]), key: 'reference-pa', numeric: true },
      { title: 'lots inspected F', key: 'fraction', numeric: true },
      { title: 'ASN (units per lot)', key: 'asn', numeric: true });
    if (rectifying) {
      columns.push({ title: 'AOQ' + unit, key: 'aoq', numeric: true }, { title: 'ATI', key: 'ati', numeric: true });
    }
    columns.push({ title: 'level', key: 'level' });
    const percents = tables.percentCells(doc.points.map((p) => p.percent));
    const rows = doc.points.map((p, k) => {
      const cells = [percents[k]];
      if (lot) cells.push(String(p.defectives));
      cells.push(fixed(p.pa, 6), fixed(p.reference_pa, 6), fixed(p.fraction_inspected, 6), fixed(p.asn, 3));
      if (rectifying) cells.push(fixed(p.aoq, 6), fixed(p.ati, 3));
      cells.push(p.level || '');
      return cells;
    });
    return tables.table({ id: 'oc-table', tall: true, columns, rows,
      caption: 'Probability of acceptance, fraction of lots inspected F and units sampled per lot (ASN) at each ' +
        'quality (' + C.conventions.models[doc.model].quality + ')',
      rowAttributes: (r) => (doc.points[r].level ? { class: 'level-row' } : {}) });
  }

  C.addView('skiplot', {
    title: 'Skip-lot',
    group: 'special',
    endpoint: 'skiplot',
    endpoints: ['skiplot', 'skiplot-csv', 'skiplot-pictures'],
    fields: [
      { name: 'plan', kind: 'plans', label: 'Reference plan', initial: '20/1', hint: C.forms.PLAN_HINT },
      { name: 'f', label: 'Fraction of lots inspected while skipping f', initial: '1/2', hint: 'in (0, 1]: 0.25 or 1/4' },
      { name: 'i', label: 'Clearance number i', initial: '2', hint: 'lots accepted in a row before skipping' },
      { name: 'model', kind: 'model', label: 'Model' },
      { name: 'yield', label: 'Yield 1 \u2212 \u03b1', initial: '',
        hint: 'AQL where Pa = yield, UQL where Pa = 1 \u2212 yield (0.95)' },
      { name: 'at', label: 'OC at (%)', initial: '', hint: 'optional: the OC table at these qualities' },
      { name: 'lot-size', label: 'Lot size for AOQ, ATI', initial: '',
        hint: 'optional: rectifying inspection under the binomial or Poisson model' },
    ],
    async render(context) {
      const doc = context.doc;
      const unit = numbers.unitOf(doc.model);
      const f = numbers.fraction(doc.f);
      const items = [
        ['Rule', 'every lot is inspected until ' + doc.i + ' in a row are accepted, then a random ' + f +
          ' of the lots, until an inspected lot is rejected', { class: 'rule' }],
        ['Quality levels of the skip-lot plan at yield ' + fixed(doc.yield, 3) + ', exact', levelsLine(doc.levels, unit),
          { 'data-fact': 'levels' }],
        ['of the reference plan ' + doc.reference.label, levelsLine(doc.reference.levels, unit),
          { 'data-fact': 'reference-levels' }],
      ];
      if (typeof doc.lot_size === 'number') {
        items.push(['Rectifying inspection', 'lots of N = ' + doc.lot_size + ' units, rejected lots inspected 100 %']);
      }
      const figures = await C.pictures.ofCommand('skiplot', context.asked, context.signal);
      return [...tables.remarks(doc),
        sections.section('Skip-lot sampling SkSP-2 on the reference plan ' + doc.reference.label + ', i = ' + doc.i +
          ', f = ' + f, [tables.facts(items, 'skiplot-plan')], 'plan'),
        sections.picturesSection(figures),
        sections.section('OC table', [skipTable(doc), tables.csvActions('skiplot-csv', context.asked, 'skiplot')], 'oc')];
    },
  });
})(window.Classroom);
