// The classroom page's common ground: the one namespace every script of the
// page adds to, the DOM builder, the query as the server reads it, the calls
// to the JSON API, and the register of views. A view is one command of
// varnoke-plan (or a few that belong together): a script of its own in
// views/ that calls Classroom.addView(), and a line in index.html. Views
// stand in groups, each a tab of its own above the views' tabs; a view
// names its group (Classroom.addGroup() adds one).
//
// A view is {title, group, fields, endpoint, command, apiQuery, render,
// errorFields, commandLine, check}: `endpoint` names the API endpoint of its
// inputs (or is a function of the query, with `endpoints` the list of all it
// may ask); `command` is the command line's words for it ("sequential
// curve"; a function of the query, or the endpoint by default); `apiQuery`
// turns the inputs into the endpoint's parameters (by default the inputs
// less "task", a choice of the page's own); `commandLine(query, asked)`, if
// given, writes the command line that asks the same where the parameters
// alone do not (a text given as a file); `check(asked)`, if given, refuses
// before asking, as {field, message}, what the server could not be sent.
'use strict';

window.Classroom = (function () {
  const SVG_NS = 'http://www.w3.org/2000/svg';

  // An element with attributes ("text" sets its text; false, null and
  // undefined leave an attribute out) and children.
  function element(tag, attributes, children) {
    const node = document.createElement(tag);
    for (const [key, value] of Object.entries(attributes || {})) {
      if (value === undefined || value === null || value === false) continue;
      if (key === 'text') node.textContent = value;
      else node.setAttribute(key, value === true ? '' : value);
    }
    for (const child of children || []) {
      if (child !== null && child !== undefined && child !== false) node.append(child);
    }
    return node;
  }

  // A query as the server reads it: a list of [name, value] in order. A plus
  // sign is a plus sign there (plans are written 50/1/4+50/4/5) and a blank
  // is %20, so the browser's form encoding, which makes blanks plus signs,
  // is not used in either direction.
  class Query {
    constructor(pairs) { this.pairs = (pairs || []).map((pair) => [pair[0], pair[1]]); }
    static parse(text) {
      const decode = (part) => { try { return decodeURIComponent(part); } catch (failure) { return part; } };
      const pairs = text.replace(/^\?/, '').split('&').filter((item) => item.length > 0).map((item) => {
        const equals = item.indexOf('=');
        return equals < 0 ? [decode(item), ''] : [decode(item.slice(0, equals)), decode(item.slice(equals + 1))];
      });
      return new Query(pairs);
    }
    append(name, value) { this.pairs.push([name, String(value)]); return this; }
    has(name) { return this.pairs.some((pair) => pair[0] === name); }
    get(name) { const pair = this.pairs.find((p) => p[0] === name); return pair ? pair[1] : null; }
    getAll(name) { return this.pairs.filter((pair) => pair[0] === name).map((pair) => pair[1]); }
    keys() { return this.pairs.map((pair) => pair[0]); }
    without(...names) { return new Query(this.pairs.filter((pair) => !names.includes(pair[0]))); }
    only(...names) { return new Query(this.pairs.filter((pair) => names.includes(pair[0]))); }
    toString() {
      const encode = (part) => encodeURIComponent(part).replace(/%2F/g, '/').replace(/%2C/g, ',');
      return this.pairs.map(([name, value]) => encode(name) + '=' + encode(value)).join('&');
    }
  }

  // The command line that asks the same: "varnoke-plan curve 50/2 80/7 --yield 0.9".
  const SWITCHES = ['poisson', 'finite', 'scheme', 'scheme-oc', 'known-sigma'];
  function commandLine(command, query) {
    const words = ['varnoke-plan', command];
    const quote = (value) => (/[\s"'$&;|<>()*?#]/.test(value) ? "'" + value + "'" : value);
    for (const [name, value] of query.pairs) {
      if (name === 'plan') words.push(quote(value));
    }
    for (const [name, value] of query.pairs) {
      if (name === 'plan' || name === 'layout' || name === 'task') continue;
      if (SWITCHES.includes(name)) words.push('--' + name);
      else words.push('--' + name, quote(value));
    }
    return words.join(' ');
  }

  // One answer of the API: {status, body}; a failure of the connection
  // rejects, and so does an abort (AbortError).
  async function api(endpoint, query, signal) {
    const response = await fetch('/api/' + endpoint + (query ? '?' + query.toString() : ''), { signal });
    let body = null;
    try { body = await response.json(); } catch (failure) { body = null; }
    return { status: response.status, ok: response.ok, body };
  }

  const groups = [];
  function addGroup(name, title) {
    if (!groups.some((group) => group.name === name)) groups.push({ name, title });
  }
  addGroup('lots', 'Lot by lot');
  addGroup('variables', 'By variables');
  addGroup('special', 'Special plans');
  addGroup('bayes', 'Bayesian');

  const views = {};
  const order = [];
  function addView(name, view) {
    view.group = view.group || 'lots';
    views[name] = view;
    order.push(name);
  }

  // The endpoint a view asks for these inputs, the parameters it sends, the
  // command line's words, and every endpoint it may ask.
  function endpointOf(view, query) {
    return typeof view.endpoint === 'function' ? view.endpoint(query) : view.endpoint;
  }
  function apiQueryOf(view, query) {
    return view.apiQuery ? view.apiQuery(query) : query.without('task');
  }
  function commandOf(view, query) {
    if (typeof view.command === 'function') return view.command(query);
    return view.command || endpointOf(view, query);
  }
  function endpointsOf(view) {
    return view.endpoints || [view.endpoint];
  }

  return {
    SVG_NS, element, Query, commandLine, api, views, order, addView, groups, addGroup,
    endpointOf, apiQueryOf, commandOf, endpointsOf,
    // What the program says of its conventions (/api/conventions), filled
    // in before the first view is drawn.
    conventions: null,
  };
})();
