// The pictures: the command line's own SVG pictures, drawn by the program
// (/api/pictures), so that a plan has the colour, the marks and the axis
// titles the command line gives it. A narrow screen gets the narrow layout
// (the legend under the plot, larger type for its size); each picture can be
// saved as the SVG file it is.
'use strict';

(function (C) {
  const { element } = C;
  const NARROW = window.matchMedia('(max-width: 720px)');
  const saved = [];

  function layout() {
    return NARROW.matches ? 'narrow' : 'wide';
  }

  function figure(picture) {
    const parsed = new DOMParser().parseFromString(picture.svg, 'image/svg+xml');
    const svg = document.importNode(parsed.documentElement, true);
    const title = svg.querySelector('title');
    svg.setAttribute('id', picture.name + '-picture');
    svg.setAttribute('role', 'img');
    svg.setAttribute('aria-label', title ? title.textContent : picture.name);
    svg.setAttribute('data-layout', layout());
    svg.removeAttribute('width');
    svg.removeAttribute('height');
    const url = URL.createObjectURL(new Blob([picture.svg], { type: 'image/svg+xml' }));
    saved.push(url);
    return element('figure', { class: 'picture ' + layout() }, [svg,
      element('figcaption', {}, [element('a', { href: url, download: picture.file, 'data-save': picture.file,
        text: 'Save as SVG' }), ' (' + picture.file + ')'])]);
  }

  // The figures of a pictures request (curve's parameters, risk points).
  // With `byProbability` the levels are named by their probabilities.
  async function pictures(query, signal, byProbability) {
    const asked = query.without('at', 'layout', 'levels').append('layout', layout());
    if (byProbability) asked.append('levels', 'probabilities');
    const answer = await C.api('pictures', asked, signal);
    if (!answer.ok || !answer.body) return [];
    return answer.body.pictures.map(figure);
  }

  // The pictures of another command (/api/<command>-pictures with its
  // parameters): the sequential plan's, chain, skip-lot and continuous
  // sampling's, the scheme's, the Bayesian ones.
  async function ofCommand(endpoint, query, signal) {
    const answer = await C.api(endpoint + '-pictures', query.without('layout').append('layout', layout()), signal);
    if (!answer.ok || !answer.body) return [];
    return answer.body.pictures.map(figure);
  }

  // Forgets the saved pictures made so far (or those of `urls`).
  function release(urls) {
    for (const url of urls || saved.splice(0)) URL.revokeObjectURL(url);
  }

  // The saved pictures made so far, no longer counted as made: those of the
  // answer on the screen, to be released once the next one replaces it.
  function detach() {
    return saved.splice(0);
  }

  C.pictures = { pictures, ofCommand, release, detach, layout, NARROW };
})(window.Classroom);
