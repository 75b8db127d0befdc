// The page's life: the program's conventions first, then the tabs of the
// views this server offers, the view and inputs of the address, and an
// answer for every change of the inputs. Each view and each input is an
// entry of the browser's history, so that Back and Forward go through them.
'use strict';

(function (C) {
  const { element } = C;
  const DEBOUNCE_MS = 250;

  const form = document.getElementById('inputs');
  const tabs = document.getElementById('views');
  const panel = document.getElementById('panel');
  const results = document.getElementById('results');
  const statusLine = document.getElementById('status');
  const topError = document.getElementById('request-error');

  let current = null;
  let available = [];
  let timer = null;
  let generation = 0;
  let inFlight = null;
  // Whether the history entry on top is this edit's own: the first change
  // after an entry was made or restored pushes a new one, the next replace it.
  let entryIsOurs = false;

  function view() {
    return C.views[current];
  }

  // ---- tabs -----------------------------------------------------------------

  function buildTabs() {
    tabs.replaceChildren(...available.map((name) => {
      const tab = element('button', { type: 'button', role: 'tab', id: 'tab-' + name, 'data-view': name,
        'aria-controls': 'panel', text: C.views[name].title });
      tab.addEventListener('click', () => choose(name, true));
      tab.addEventListener('keydown', onTabKey);
      return tab;
    }));
    markTabs();
  }

  // The chosen tab is the one reached by Tab; the others by the arrow keys.
  function markTabs() {
    for (const tab of tabs.querySelectorAll('[role="tab"]')) {
      const chosen = tab.dataset.view === current;
      tab.setAttribute('aria-selected', chosen ? 'true' : 'false');
      tab.tabIndex = chosen ? 0 : -1;
    }
    panel.setAttribute('aria-labelledby', 'tab-' + current);
  }

  function onTabKey(event) {
    const index = available.indexOf(event.currentTarget.dataset.view);
    const moves = { ArrowRight: index + 1, ArrowLeft: index - 1, Home: 0, End: available.length - 1 };
    if (!(event.key in moves)) return;
    event.preventDefault();
    const next = available[(moves[event.key] + available.length) % available.length];
    choose(next, true);
    document.getElementById('tab-' + next).focus();
  }

  // ---- the address ----------------------------------------------------------

  function address(query) {
    return '?' + new C.Query([['view', current], ...query.pairs]).toString();
  }

  function record(query, push) {
    const target = address(query);
    if (target === location.search) return;
    if (push) history.pushState({ view: current }, '', target);
    else history.replaceState({ view: current }, '', target);
  }

  // ---- views and answers ----------------------------------------------------

  function show(name, query) {
    current = name;
    markTabs();
    C.forms.build(form, view().fields);
    C.forms.fill(form, view().fields, query);
    C.forms.clearErrors(form, topError);
    C.pictures.release();
    results.replaceChildren();
    results.classList.remove('stale');
  }

  function choose(name, push) {
    if (!C.views[name] || name === current) return;
    show(name, new C.Query());
    record(C.forms.read(form, view().fields), push);
    entryIsOurs = false;
    update();
  }

  function schedule(event) {
    clearTimeout(timer);
    const committed = event && event.type === 'change';
    timer = setTimeout(() => {
      const query = C.forms.read(form, view().fields);
      record(query, !entryIsOurs);
      entryIsOurs = !committed;
      update();
    }, DEBOUNCE_MS);
  }

  async function update() {
    const query = C.forms.read(form, view().fields);
    if (inFlight) inFlight.abort();
    inFlight = new AbortController();
    const signal = inFlight.signal;
    const mine = ++generation;
    document.body.dataset.state = 'busy';
    statusLine.textContent = 'computing\u2026';
    try {
      const answer = await C.api(view().endpoint, query, signal);
      if (mine !== generation) return;
      if (!answer.ok) {
        C.forms.clearErrors(form, topError);
        const error = answer.body && answer.body.error;
        C.forms.showError(form, topError, error, view().errorFields);
        results.classList.add('stale');
        statusLine.textContent = results.childElementCount
          ? 'The results below are for the last inputs that could be answered.' : '';
      } else {
        const parts = await view().render({ query, doc: answer.body, signal });
        if (mine !== generation) return;
        C.forms.clearErrors(form, topError);
        C.pictures.release();
        results.replaceChildren(
          C.tables.commandNote(C.commandLine(view().endpoint, query)), ...parts);
        results.classList.remove('stale');
        statusLine.textContent = '';
      }
    } catch (failure) {
      if (failure.name === 'AbortError' || mine !== generation) return;
      C.forms.clearErrors(form, topError);
      C.forms.showError(form, topError, { message: 'The server does not answer: is varnoke-plan serve still running?' });
      results.classList.add('stale');
      statusLine.textContent = '';
    }
    if (mine === generation) document.body.dataset.state = 'done';
  }

  function restore() {
    const query = C.Query.parse(location.search);
    const asked = query.get('view') || available[0];
    show(available.includes(asked) ? asked : available[0], query);
    entryIsOurs = false;
    update();
  }

  async function start() {
    try {
      C.conventions = (await C.api('conventions')).body;
      const index = (await C.api('')).body;
      const served = new Set((index.endpoints || []).map((endpoint) => endpoint.name));
      available = C.order.filter((name) => served.has(C.views[name].endpoint));
    } catch (failure) {
      statusLine.textContent = 'The server does not answer: is varnoke-plan serve still running?';
      return;
    }
    buildTabs();
    form.addEventListener('input', schedule);
    form.addEventListener('change', schedule);
    form.addEventListener('submit', (event) => { event.preventDefault(); schedule({ type: 'change' }); });
    window.addEventListener('popstate', restore);
    // A phone turned on its side may want the other layout of the pictures:
    // drawn again once the screen has settled, if it is still the other one.
    let turned = null;
    C.pictures.NARROW.addEventListener('change', () => {
      clearTimeout(turned);
      turned = setTimeout(() => {
        const drawn = results.querySelector('figure svg');
        if (drawn && drawn.dataset.layout !== C.pictures.layout()) update();
      }, DEBOUNCE_MS);
    });
    restore();
  }

  start();
})(window.Classroom);
