// The tables every view shows and what goes with them: a table in a box of
// its own that scrolls sideways on a narrow screen, the levels of plans as
// curve's text prints them, the OC table of a curve document (with the ASN,
// AOQ and ATI where they apply), facts as labelled values, the notes of the
// numerics and the program's warnings, and "Download CSV" with what
// `curve --csv` prints.
'use strict';

(function (C) {
  const { element, numbers } = C;

  // A table: columns [{title, key?, numeric?}] and rows of cells, each a
  // text or {text, class, title, node}. It scrolls in its own box.
  function table(options) {
    const head = element('tr', {}, options.columns.map((column) =>
      element('th', { scope: 'col', class: column.numeric ? 'numeric' : null },
        [column.node || column.title])));
    const body = options.rows.map((row, r) => element('tr', options.rowAttributes ? options.rowAttributes(r) : {},
      row.map((cell, c) => {
        const column = options.columns[c];
        const value = cell !== null && typeof cell === 'object' && !(cell instanceof Node) ? cell : { text: cell };
        const classes = [column.numeric ? 'numeric' : null, value.class || null].filter(Boolean).join(' ');
        const attributes = { class: classes || null, title: value.title || null };
        if (column.key) attributes['data-column'] = column.key;
        if (c === 0 && options.rowHeaders) {
          attributes.scope = 'row';
          return element('th', attributes, [value.node || value.text || '']);
        }
        return element('td', attributes, [value.node || (value.text === undefined ? '' : String(value.text))]);
      })));
    // The title stands above the box, where it wraps on a narrow screen.
    const titleId = options.id ? options.id + '-title' : null;
    const tableNode = element('table', { id: options.id || null, class: options.class || null,
      'aria-labelledby': titleId }, [
      element('thead', {}, [head]),
      element('tbody', {}, body),
    ]);
    return element('div', { class: 'table-part' }, [
      options.caption ? element('p', { class: 'table-title', id: titleId, text: options.caption }) : null,
      element('div', { class: 'table-box' + (options.tall ? ' tall' : ''), tabindex: '0', role: 'region',
        'aria-labelledby': titleId }, [tableNode])]);
  }

  // A short line in the plan's colour and dashes, as its curve in the pictures.
  function planKey(index) {
    const palette = C.conventions.palette;
    const style = palette[index % palette.length];
    const svg = document.createElementNS(C.SVG_NS, 'svg');
    svg.setAttribute('width', '28');
    svg.setAttribute('height', '10');
    svg.setAttribute('aria-hidden', 'true');
    svg.setAttribute('class', 'plan-key');
    const line = document.createElementNS(C.SVG_NS, 'line');
    for (const [key, value] of Object.entries({ x1: 1, y1: 5, x2: 27, y2: 5, stroke: style.colour,
      'stroke-width': 2.5, 'stroke-dasharray': style.dashes, 'data-colour': style.colour })) {
      line.setAttribute(key, String(value));
    }
    svg.append(line);
    return svg;
  }

  function planName(label, index) {
    return element('span', { class: 'plan-name', 'data-plan': index }, [planKey(index), label]);
  }

  // A level as curve's text prints it: the percent with its decimals, and in
  // a lot the D it stands for.
  function levelText(percent, doc) {
    let text = numbers.percentText(percent);
    if (doc.model === 'hypergeometric') text += ' (D=' + numbers.defectivesInLot(percent, doc.lot) + ')';
    return text;
  }

  // The levels of the plans of a document. `headings` names the three
  // columns: AQL, IQL, UQL where no risk point is on the screen, the
  // probabilities where one is.
  function levelsTable(doc, plans, options) {
    const unit = C.conventions.models[doc.model || 'binomial'].quality;
    const showVarnoke = plans.some((plan) => plan.varnoke_levels);
    const headings = (options && options.headings) || ['AQL', 'IQL', 'UQL'];
    const columns = [{ title: 'Plan' }];
    ['aql', 'iql', 'uql'].forEach((key, k) => {
      columns.push({ title: headings[k], key, numeric: true });
      if (showVarnoke) columns.push({ title: 'varnoke prints', key: 'varnoke-' + key, numeric: true });
    });
    const rows = plans.map((plan, index) => {
      const cells = [{ node: planName((options && options.names && options.names[index]) || plan.label, index) }];
      for (const key of ['aql', 'iql', 'uql']) {
        cells.push(plan.levels ? levelText(plan.levels[key], doc) : '');
        if (!showVarnoke) continue;
        const printed = plan.varnoke_levels ? plan.varnoke_levels[key] : undefined;
        if (typeof printed !== 'number') {
          cells.push('');
          continue;
        }
        const differs = numbers.fixed(printed, 3) !== numbers.fixed(plan.levels[key], 3);
        cells.push({ text: numbers.fixed(printed, 3) + (differs ? ' (differs)' : ''),
          class: differs ? 'varnoke differs' : 'varnoke',
          title: differs ? 'varnoke prints a different value at its three decimals' : null });
      }
      return cells;
    });
    const caption = (options && options.caption) || 'Quality levels in ' + unit;
    return table({ id: 'levels', caption, columns, rows, rowHeaders: true,
      rowAttributes: (r) => ({ 'data-plan': r }) });
  }

  // A level row's name as curve's text gives it ("AQL of n=50, ac=2"), or
  // by its probability where an AQL of another meaning is on the screen.
  function levelName(name, doc, options) {
    if (!(options && options.byProbability)) return name;
    const probability = { AQL: doc.yield, IQL: 0.5, UQL: 1 - doc.yield };
    return name.replace(/^(AQL|IQL|UQL) of /, (whole, level) =>
      'Pa = ' + numbers.shortNumber(probability[level]) + ' for ');
  }

  const CURTAILED = { semi: 'semi-curtailed', full: 'fully curtailed' };

  // The OC table of a curve document, with the columns of curve's text.
  function ocTable(doc, options) {
    const plans = doc.plans;
    const lot = doc.model === 'hypergeometric';
    const rectifying = typeof doc.lot_size === 'number' || (lot && plans.some((p) => p.aoql));
    const first = plans[0].points;
    let decimals = 0;
    for (const point of first) decimals = Math.max(decimals, numbers.percentDecimals(point.percent));
    const unit = C.conventions.models[doc.model || 'binomial'];
    const names = (options && options.names) || plans.map((plan) => plan.label);
    const columns = [{ title: doc.model === 'poisson' ? 'per 100 units' : 'percent', key: 'percent', numeric: true }];
    if (lot) columns.push({ title: 'D', key: 'defectives', numeric: true });
    plans.forEach((plan, j) => {
      columns.push({ node: element('span', {}, ['Pa of ', planName(names[j], j)]), key: 'pa-' + j, numeric: true });
      if (plan.stages.length > 1 || doc.curtailed) {
        columns.push({ title: (doc.curtailed ? CURTAILED[doc.curtailed] + ' ASN of ' : 'ASN of ') + names[j],
          key: 'asn-' + j, numeric: true });
      }
      if (rectifying) {
        columns.push({ title: 'AOQ' + unit.unit + ' of ' + names[j], key: 'aoq-' + j, numeric: true });
        columns.push({ title: 'ATI of ' + names[j], key: 'ati-' + j, numeric: true });
      }
    });
    columns.push({ title: 'level', key: 'level' });
    const rows = first.map((point, i) => {
      const cells = [numbers.percentText(point.percent, decimals)];
      if (lot) cells.push(String(point.defectives));
      plans.forEach((plan) => {
        const p = plan.points[i];
        cells.push(numbers.fixed(p.pa, 6));
        if (plan.stages.length > 1 || doc.curtailed) cells.push(numbers.fixed(p.asn, 3));
        if (rectifying) {
          cells.push(numbers.fixed(p.aoq, 6));
          cells.push(numbers.fixed(p.ati, 3));
        }
      });
      cells.push(point.level ? levelName(point.level, doc, options) : '');
      return cells;
    });
    const caption = (options && options.caption) ||
      'Operating characteristic: probability of acceptance at each quality (' + unit.quality + ')' +
      (doc.curtailed ? '; average sample number ASN with ' + CURTAILED[doc.curtailed] +
        ' inspection of the last stage (the OC is the same as without)' : '');
    return table({ id: 'oc-table', caption, columns, rows, tall: true,
      rowAttributes: (r) => (first[r].level ? { class: 'level-row' } : {}) });
  }

  // The decisions of each plan of several stages, stage by stage, as
  // curve's text prints them below its OC table.
  function stageTables(doc, options) {
    const names = (options && options.names) || doc.plans.map((plan) => plan.label);
    return doc.plans.map((plan, j) => {
      if (plan.stages.length < 2) return null;
      const percents = percentCells(plan.points.map((point) => point.percent));
      const columns = [{ title: doc.model === 'poisson' ? 'per 100 units' : 'percent', key: 'percent', numeric: true }];
      plan.stages.forEach((stage, k) => {
        columns.push({ title: 'accept ' + (k + 1), key: 'accept-' + (k + 1), numeric: true },
          { title: 'reject ' + (k + 1), key: 'reject-' + (k + 1), numeric: true });
      });
      const rows = plan.points.map((point, i) => [percents[i], ...point.stages.flatMap((decision) =>
        [numbers.fixed(decision.accept, 6), numbers.fixed(decision.reject, 6)])]);
      return table({ id: 'stages-of-' + j, class: 'stage-decisions', tall: true, columns, rows,
        caption: 'Decisions of ' + names[j] + ' by stage: probability of accepting and of rejecting at each stage' });
    }).filter(Boolean);
  }

  // Labelled values: [[label, value, attributes?]]; a verdict that fails is
  // marked as failed, and only that.
  function facts(items, id) {
    const list = element('dl', { class: 'facts', id: id || null });
    for (const [label, value, attributes] of items) {
      if (value === null || value === undefined) continue;
      list.append(element('dt', { text: label }), element('dd', Object.assign({ text: String(value) }, attributes || {})));
    }
    return list;
  }

  // What the numerics and the check said: the notes of varnoke's numerics
  // (iteration limits) and warnings such as percent-or-fraction.
  function remarks(doc) {
    const parts = [];
    if (Array.isArray(doc.warnings) && doc.warnings.length) {
      parts.push(element('div', { class: 'warning', id: 'warnings', role: 'note' }, [
        element('p', { class: 'remark-title', text: 'Percent or fraction?' }),
        ...doc.warnings.map((text) => element('p', { text }))]));
    }
    if (Array.isArray(doc.notes) && doc.notes.length) {
      parts.push(element('div', { class: 'notes', id: 'notes', role: 'note' }, [
        element('p', { class: 'remark-title', text: 'Notes of varnoke\u2019s numerics' }),
        element('ul', {}, doc.notes.map((text) => element('li', { text })))]));
    }
    return parts;
  }

  // "Download CSV": what `curve --csv` prints for `query` (or the --csv of
  // the command whose CSV `endpoint` serves), fetched when asked.
  function csvButton(query, label, endpoint) {
    const button = element('button', { type: 'button', class: 'download', 'data-csv': query.toString(),
      'data-endpoint': endpoint || 'curve-csv', text: label || 'Download CSV' });
    button.addEventListener('click', async () => {
      const answer = await C.api(endpoint || 'curve-csv', query);
      if (!answer.ok || !answer.body) return;
      const url = URL.createObjectURL(new Blob([answer.body.csv], { type: 'text/csv' }));
      const link = element('a', { href: url, download: answer.body.file, hidden: true });
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
    });
    return button;
  }

  function commandNote(text) {
    return element('p', { class: 'command' }, ['Command line: ', element('code', { text })]);
  }

  // The cells of a column of qualities as the command line's tables print
  // them: every row with the decimals of the one that needs most.
  function percentCells(percents) {
    let decimals = 0;
    for (const percent of percents) decimals = Math.max(decimals, numbers.percentDecimals(percent));
    return percents.map((percent) => numbers.percentText(percent, decimals));
  }

  // "Download CSV" with the command that prints the same beside it.
  function csvActions(endpoint, query, command) {
    return element('div', { class: 'table-actions' }, [csvButton(query, null, endpoint),
      commandNote(C.commandLine(command, query) + ' --csv')]);
  }

  C.tables = { table, planKey, planName, levelText, levelsTable, ocTable, stageTables, facts, remarks, csvButton,
    commandNote,
    percentCells, csvActions };
})(window.Classroom);
