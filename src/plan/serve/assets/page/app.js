// The page's life: the program's conventions first, then the tabs of the
// groups and views this server offers, the view and inputs of the address,
// and an answer for every change of the inputs. Each view and each input is
// an entry of the browser's history, so that Back and Forward go through
// them. The group's tabs stand above its views' tabs; a group of one view
// shows no second row.
'use strict';

(function (C) {
  const { element } = C;
  const DEBOUNCE_MS = 250;

  const form = document.getElementById('inputs');
  const groupTabs = document.getElementById('groups');
  const groupPanel = document.getElementById('group-panel');
  const tabs = document.getElementById('views');
  const panel = document.getElementById('panel');
  const results = document.getElementById('results');
  const statusLine = document.getElementById('status');
  const topError = document.getElementById('request-error');

  let current = null;
  let available = [];
  // The view last chosen in each group, which choosing the group shows again.
  const lastOfGroup = {};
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

  function groupsShown() {
    return C.groups.map((group) => group.name).filter((group) => available.some((name) => C.views[name].group === group));
  }

  function viewsOf(group) {
    return available.filter((name) => C.views[name].group === group);
  }

  function buildTabs() {
    groupTabs.replaceChildren(...groupsShown().map((name) => {
      const tab = element('button', { type: 'button', role: 'tab', id: 'group-' + name, 'data-group': name,
        'aria-controls': 'group-panel', text: C.groups.find((group) => group.name === name).title });
      tab.addEventListener('click', () => choose(lastOfGroup[name] || viewsOf(name)[0], true));
      tab.addEventListener('keydown', (event) => onArrows(event, groupsShown(), name, (next) => {
        choose(lastOfGroup[next] || viewsOf(next)[0], true);
        document.getElementById('group-' + next).focus();
      }));
      return tab;
    }));
    tabs.replaceChildren(...available.map((name) => {
      const tab = element('button', { type: 'button', role: 'tab', id: 'tab-' + name, 'data-view': name,
        'data-group': C.views[name].group, 'aria-controls': 'panel', text: C.views[name].title });
      tab.addEventListener('click', () => choose(name, true));
      tab.addEventListener('keydown', (event) => onArrows(event, viewsOf(C.views[name].group), name, (next) => {
        choose(next, true);
        document.getElementById('tab-' + next).focus();
      }));
      return tab;
    }));
    markTabs();
  }

  // The chosen tabs are the ones reached by Tab; the others by the arrow
  // keys. Only the chosen group's views have tabs on the screen.
  function markTabs() {
    if (!view()) return;
    const group = view().group;
    lastOfGroup[group] = current;
    for (const tab of groupTabs.querySelectorAll('[role="tab"]')) {
      const chosen = tab.dataset.group === group;
      tab.setAttribute('aria-selected', chosen ? 'true' : 'false');
      tab.tabIndex = chosen ? 0 : -1;
    }
    for (const tab of tabs.querySelectorAll('[role="tab"]')) {
      const chosen = tab.dataset.view === current;
      tab.hidden = tab.dataset.group !== group;
      tab.setAttribute('aria-selected', chosen ? 'true' : 'false');
      tab.tabIndex = chosen ? 0 : -1;
    }
    tabs.hidden = viewsOf(group).length < 2;
    groupPanel.setAttribute('aria-labelledby', 'group-' + group);
    panel.setAttribute('aria-labelledby', 'tab-' + current);
  }

  // The arrow keys, Home and End in a row of tabs (`names`, `at` the one
  // with the focus): `go` to the one they reach.
  function onArrows(event, names, at, go) {
    const index = names.indexOf(at);
    const moves = { ArrowRight: index + 1, ArrowLeft: index - 1, Home: 0, End: names.length - 1 };
    if (!(event.key in moves)) return;
    event.preventDefault();
    go(names[(moves[event.key] + names.length) % names.length]);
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
    const endpoint = C.endpointOf(view(), query);
    const asked = C.apiQueryOf(view(), query);
    const refused = view().check ? view().check(asked) : null;
    if (refused) {
      ++generation;
      if (inFlight) inFlight.abort();
      C.forms.clearErrors(form, topError);
      C.forms.showError(form, topError, refused);
      results.classList.add('stale');
      statusLine.textContent = results.childElementCount
        ? 'The results below are for the last inputs that could be answered.' : '';
      document.body.dataset.state = 'done';
      return;
    }
    if (inFlight) inFlight.abort();
    inFlight = new AbortController();
    const signal = inFlight.signal;
    const mine = ++generation;
    document.body.dataset.state = 'busy';
    statusLine.textContent = 'computing\u2026';
    try {
      const answer = await C.api(endpoint, asked, signal);
      if (mine !== generation) return;
      if (!answer.ok) {
        C.forms.clearErrors(form, topError);
        const error = answer.body && answer.body.error;
        const aliases = typeof view().errorFields === 'function' ? view().errorFields(query) : view().errorFields;
        C.forms.showError(form, topError, error, aliases);
        results.classList.add('stale');
        statusLine.textContent = results.childElementCount
          ? 'The results below are for the last inputs that could be answered.' : '';
      } else {
        const shown = C.pictures.detach();
        const parts = await view().render({ query, asked, endpoint, doc: answer.body, signal });
        if (mine !== generation) return;
        C.forms.clearErrors(form, topError);
        C.pictures.release(shown);
        const line = view().commandLine ? view().commandLine(query, asked)
          : C.commandLine(C.commandOf(view(), query), asked);
        results.replaceChildren(C.tables.commandNote(line), ...parts.filter(Boolean));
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
      available = C.order.filter((name) => C.endpointsOf(C.views[name]).every((endpoint) => served.has(endpoint)));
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
