// The inputs of a view: fields built from the view's list, read into the
// query of the API (parameters named as the command line's options) and
// filled back from it; refusals shown beside the field the API names.
//
// A field is {name, label, kind, initial, hint, options, omitIf, wide,
// onlyFor, split}: onlyFor {field, values} shows the field (and reads it) only
// while that select field is shown and has one of those values (the task
// chosen in a view of several commands); a list of them, while each holds
// (an item of the list may itself be a list: while any of its own holds);
// kind "text" (the default), "plans" (one parameter of the field's name per
// plan typed, the plans parted at blanks, commas and semicolons, or at the
// `split` pattern), "select" (options: a list, [value, label] pairs, or a
// function of the program's conventions), "lines" (a text of several lines,
// sent as it stands in parameters of at most MAX_VALUE_BYTES each, as the
// server takes a long text), "model" (binomial, a lot of N = lot, or
// Poisson) and "lot-model" (least inspection's one lot size with the model
// beside it).
'use strict';

(function (C) {
  const { element } = C;

  const PLAN_HINT = 'n/ac, pairs "n ac", or stages n/ac/re joined by + (50/1/4+50/4/5)';
  // The longest value of one parameter the server takes (UTF-8 bytes).
  const MAX_VALUE_BYTES = 512;

  function errorSlot(name) {
    return element('p', { class: 'error', 'data-error-for': name, id: 'error-' + name, 'aria-live': 'polite' });
  }

  function describedBy(...ids) {
    return ids.filter(Boolean).join(' ');
  }

  function textInput(name, label, hintId) {
    return element('input', {
      type: 'text', id: 'field-' + name, name, spellcheck: 'false', autocapitalize: 'off', inputmode: 'text',
      'aria-describedby': describedBy(hintId, 'error-' + name),
    });
  }

  function radio(group, value, text, checkedText) {
    const id = group + '-' + value;
    return element('label', { class: 'choice', for: id }, [
      element('input', { type: 'radio', name: group, value, id }), ' ' + text, checkedText || null]);
  }

  function modelField(field) {
    const group = element('fieldset', { class: 'field model', 'data-field': 'model' }, [
      element('legend', { text: field.label }),
      element('div', { class: 'choices' }, [
        radio('model', 'binomial', 'binomial'),
        element('span', { class: 'lot-choice' }, [
          radio('model', 'lot', 'a lot of N ='),
          element('input', { type: 'text', id: 'field-lot', name: 'lot', spellcheck: 'false',
            'aria-label': 'lot size N of the hypergeometric model', 'aria-describedby': 'error-lot' })]),
        radio('model', 'poisson', 'Poisson'),
      ]),
      errorSlot('lot'), errorSlot('poisson'),
    ]);
    return group;
  }

  // Least inspection: the lot size is always needed; the model says whether
  // the lot itself is sampled (hypergeometric) or stands for its process.
  function lotModelField(field) {
    const hintId = 'hint-lot-size';
    return element('div', { class: 'field lot-model', 'data-field': 'lot-size' }, [
      element('label', { for: 'field-lot-size', text: field.label }),
      textInput('lot-size', field.label, hintId),
      element('fieldset', { class: 'inline-choices' }, [
        element('legend', { text: 'Model' }),
        radio('lotmodel', 'lot', 'hypergeometric (this lot)'),
        radio('lotmodel', 'binomial', 'binomial'),
        radio('lotmodel', 'poisson', 'Poisson'),
      ]),
      element('span', { class: 'hint', id: hintId, text: field.hint || '' }),
      errorSlot('lot-size'), errorSlot('poisson'),
    ]);
  }

  function optionsOf(field) {
    const options = typeof field.options === 'function' ? field.options(C.conventions) : field.options;
    return options.map((option) => (Array.isArray(option) ? option : [option, option]));
  }

  function buildField(field) {
    if (field.kind === 'model') return modelField(field);
    if (field.kind === 'lot-model') return lotModelField(field);
    const hintId = field.hint ? 'hint-' + field.name : null;
    let control;
    if (field.kind === 'select') {
      control = element('select', { id: 'field-' + field.name, name: field.name,
        'aria-describedby': describedBy(hintId, 'error-' + field.name) },
      optionsOf(field).map(([value, text]) => element('option', { value, text })));
    } else if (field.kind === 'lines') {
      control = element('textarea', { id: 'field-' + field.name, name: field.name, rows: field.rows || 6,
        spellcheck: 'false', autocapitalize: 'off', 'aria-describedby': describedBy(hintId, 'error-' + field.name) });
    } else {
      control = textInput(field.name, field.label, hintId);
      if (field.placeholder) control.placeholder = field.placeholder;
    }
    return element('div', { class: field.wide ? 'field wide' : 'field', 'data-field': field.name }, [
      element('label', { for: 'field-' + field.name, text: field.label }),
      control,
      field.hint ? element('span', { class: 'hint', id: hintId, text: field.hint }) : null,
      errorSlot(field.name),
    ]);
  }

  function wrapperOf(form, field) {
    const name = field.kind === 'lot-model' ? 'lot-size' : field.kind === 'model' ? 'model' : field.name;
    return form.querySelector('[data-field="' + CSS.escape(name) + '"]');
  }

  function conditions(field) {
    if (!field.onlyFor) return [];
    return Array.isArray(field.onlyFor) ? field.onlyFor : [field.onlyFor];
  }

  // Whether a choice is made, by a field that is shown itself.
  function holds(form, condition, fields) {
    if (Array.isArray(condition)) return condition.some((one) => holds(form, one, fields));
    const control = form.querySelector('#field-' + CSS.escape(condition.field));
    if (!control || !condition.values.includes(control.value)) return false;
    const controlling = (fields || []).find((other) => other.name === condition.field);
    return !controlling || shown(form, controlling, fields);
  }

  // Whether a field is shown: each choice it depends on made.
  function shown(form, field, fields) {
    return conditions(field).every((condition) => holds(form, condition, fields));
  }

  // Each field shown or hidden as the choices it depends on stand.
  function showChosen(form, fields) {
    for (const field of fields) {
      const wrapper = wrapperOf(form, field);
      if (wrapper) wrapper.hidden = !shown(form, field, fields);
    }
  }

  function build(form, fields) {
    form.replaceChildren(...fields.map(buildField));
    // Typing a lot size chooses the finite lot.
    const lotChoice = form.querySelector('#model-lot');
    if (lotChoice) {
      form.querySelector('#field-lot').addEventListener('input', () => { lotChoice.checked = true; });
    }
    const controlling = new Set(fields.flatMap((field) => conditions(field).flat().map((condition) => condition.field)));
    for (const name of controlling) {
      form.querySelector('#field-' + CSS.escape(name))?.addEventListener('change', () => showChosen(form, fields));
    }
  }

  function splitPlans(text, pattern) {
    return text.split(pattern || /[\s,;]+/).filter((part) => part.length > 0);
  }

  // A text in parts of at most MAX_VALUE_BYTES bytes each, parted after a
  // line's end where one is near enough, and never inside a character.
  function textParts(text) {
    const encoder = new TextEncoder();
    const parts = [];
    let part = '';
    let bytes = 0;
    for (const character of text) {
      const size = encoder.encode(character).length;
      if (bytes + size > MAX_VALUE_BYTES) {
        const end = part.lastIndexOf('\n');
        const cut = end >= part.length - 64 && end >= 0 ? end + 1 : part.length;
        parts.push(part.slice(0, cut));
        part = part.slice(cut);
        bytes = encoder.encode(part).length;
      }
      part += character;
      bytes += size;
    }
    if (part.length) parts.push(part);
    return parts;
  }

  function checked(form, group) {
    const chosen = form.querySelector('input[name="' + group + '"]:checked');
    return chosen ? chosen.value : null;
  }

  // The query of the inputs, in the API's parameter names.
  function read(form, fields) {
    const query = new C.Query();
    for (const field of fields) {
      if (!shown(form, field, fields)) continue;
      if (field.kind === 'model') {
        const model = checked(form, 'model') || 'binomial';
        if (model === 'lot') query.append('lot', form.querySelector('#field-lot').value.trim());
        if (model === 'poisson') query.append('poisson', '1');
        continue;
      }
      if (field.kind === 'lot-model') {
        const lot = form.querySelector('#field-lot-size').value.trim();
        const model = checked(form, 'lotmodel') || 'lot';
        if (model === 'poisson') query.append('poisson', '1');
        if (lot !== '') query.append(model === 'lot' ? 'lot' : 'lot-size', lot);
        continue;
      }
      if (field.kind === 'lines') {
        // As typed: the line numbers of the server's messages are the field's.
        const text = form.querySelector('#field-' + field.name).value;
        for (const part of textParts(text)) query.append(field.name, part);
        continue;
      }
      const value = form.querySelector('#field-' + field.name).value.trim();
      if (field.kind === 'plans') {
        for (const plan of splitPlans(value, field.split)) query.append(field.name, plan);
      } else if (value !== '' && value !== field.omitIf) {
        query.append(field.name, value);
      }
    }
    return query;
  }

  // The inputs of a query; with no inputs at all, each field's first value.
  function fill(form, fields, query) {
    const given = query.keys().some((key) => key !== 'view');
    for (const field of fields) {
      if (field.kind === 'model') {
        const lot = given ? query.get('lot') : field.initialLot || null;
        const model = lot !== null ? 'lot' : query.has('poisson') ? 'poisson' : 'binomial';
        form.querySelector('#model-' + model).checked = true;
        form.querySelector('#field-lot').value = lot || '';
        continue;
      }
      if (field.kind === 'lot-model') {
        const lot = given ? query.get('lot') : field.initial;
        const model = !given ? 'lot' : lot !== null ? 'lot' : query.has('poisson') ? 'poisson' : 'binomial';
        form.querySelector('#lotmodel-' + model).checked = true;
        form.querySelector('#field-lot-size').value = (lot !== null ? lot : query.get('lot-size')) || '';
        continue;
      }
      const control = form.querySelector('#field-' + field.name);
      let value;
      if (!given) value = field.initial || '';
      else if (field.kind === 'plans') value = query.getAll(field.name).join(' ');
      else if (field.kind === 'lines') value = query.getAll(field.name).join('');
      else value = query.get(field.name) ?? (field.kind === 'select' ? field.omitIf || field.initial : '');
      control.value = value;
    }
    showChosen(form, fields);
  }

  // ---- refusals -------------------------------------------------------------

  function clearErrors(form, topBox) {
    for (const slot of form.querySelectorAll('[data-error-for]')) slot.textContent = '';
    for (const control of form.querySelectorAll('[aria-invalid]')) control.removeAttribute('aria-invalid');
    topBox.hidden = true;
    topBox.replaceChildren();
  }

  // Beside the field the API names (a view may show one field for two
  // parameters: `aliases`); a refusal without a field of its own above the
  // results.
  function showError(form, topBox, error, aliases) {
    const message = (error && (error.message || error.problem)) || 'the request was refused';
    let field = error && (error.field || error.parameter);
    if (field && aliases && aliases[field]) field = aliases[field];
    const slot = field ? form.querySelector('[data-error-for="' + CSS.escape(field) + '"]') : null;
    if (slot && !slot.closest('[hidden]')) {
      slot.textContent = message;
      form.querySelector('#field-' + CSS.escape(field))?.setAttribute('aria-invalid', 'true');
      return slot;
    }
    topBox.replaceChildren(element('p', { text: message }));
    topBox.hidden = false;
    return topBox;
  }

  C.forms = { PLAN_HINT, MAX_VALUE_BYTES, textParts, build, read, fill, clearErrors, showError };
})(window.Classroom);
