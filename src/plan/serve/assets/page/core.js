// The classroom page's common ground: the one namespace every script of the
// page adds to, the DOM builder, the query as the server reads it, the calls
// to the JSON API, and the register of views. A view is one command of
// varnoke-plan: a script of its own in views/ that calls Classroom.addView().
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
  function commandLine(command, query) {
    const words = ['varnoke-plan', command];
    for (const [name, value] of query.pairs) {
      if (name === 'plan') words.push(value);
    }
    for (const [name, value] of query.pairs) {
      if (name === 'plan' || name === 'layout') continue;
      const quoted = /[\s"'$&;|<>()*?]/.test(value) ? "'" + value + "'" : value;
      if (name === 'poisson' || name === 'finite' || name === 'scheme') words.push('--' + name);
      else words.push('--' + name, quoted);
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

  const views = {};
  const order = [];
  function addView(name, view) {
    views[name] = view;
    order.push(name);
  }

  return {
    SVG_NS, element, Query, commandLine, api, views, order, addView,
    // What the program says of its conventions (/api/conventions), filled
    // in before the first view is drawn.
    conventions: null,
  };
})();
