// Numbers as the command line prints them. fixed(x, d) is C's printf("%.*f"):
// the exact binary value rounded half to even, which JavaScript's toFixed
// is not (it rounds a tie up: 0.0078125 to six decimals). percentText() is
// the command line's percent rule (output/percent_text.hpp), with the
// constants the program gives at /api/conventions.
'use strict';

(function (C) {
  // x > 0 as mantissa * 2^exponent, both exact.
  function decompose(x) {
    const view = new DataView(new ArrayBuffer(8));
    view.setFloat64(0, x);
    const high = view.getUint32(0);
    const low = view.getUint32(4);
    const biased = (high >>> 20) & 0x7ff;
    let mantissa = (BigInt(high & 0xfffff) << 32n) | BigInt(low);
    let exponent = -1074;
    if (biased !== 0) {
      mantissa |= 1n << 52n;
      exponent = biased - 1075;
    }
    return { mantissa, exponent };
  }

  // |x| * 10^d rounded half to even, as a BigInt; d may be negative.
  function roundScaled(x, d) {
    if (x === 0) return 0n;
    const { mantissa, exponent } = decompose(Math.abs(x));
    let numerator = mantissa;
    let denominator = 1n;
    if (exponent >= 0) numerator <<= BigInt(exponent);
    else denominator <<= BigInt(-exponent);
    if (d >= 0) numerator *= 10n ** BigInt(d);
    else denominator *= 10n ** BigInt(-d);
    const quotient = numerator / denominator;
    const twice = 2n * (numerator % denominator);
    if (twice > denominator || (twice === denominator && (quotient & 1n) === 1n)) return quotient + 1n;
    return quotient;
  }

  function fixed(x, decimals) {
    if (typeof x !== 'number' || !isFinite(x)) return '–';
    const negative = x < 0 || Object.is(x, -0);
    let digits = roundScaled(x, decimals).toString();
    if (decimals > 0) {
      digits = digits.padStart(decimals + 1, '0');
      digits = digits.slice(0, digits.length - decimals) + '.' + digits.slice(digits.length - decimals);
    }
    return (negative ? '-' : '') + digits;
  }

  function rule() {
    return C.conventions.percent_rule;
  }

  // The decimals the percent rule gives `percent`: enough for its
  // significant digits, at least the least, less the zeros that end a round
  // value (a grid point, D / N).
  function percentDecimals(percent) {
    const r = rule();
    if (percent === 0 || !isFinite(percent)) return r.least_decimals;
    const s = r.significant_digits;
    // The exponent after rounding to s digits, as printf("%.*e") finds it.
    let k = Math.floor(Math.log10(Math.abs(percent)));
    if (roundScaled(percent, s - 1 - k) < 10n ** BigInt(s - 1)) k -= 1;
    if (roundScaled(percent, s - 1 - k) >= 10n ** BigInt(s)) k += 1;
    let decimals = Math.min(Math.max(s - 1 - k, r.least_decimals), r.most_decimals);
    const text = fixed(percent, decimals);
    if (Math.abs(parseFloat(text) - percent) <= r.round_value * Math.abs(percent)) {
      for (let end = text.length; decimals > r.least_decimals && text[end - 1] === '0'; --end) --decimals;
    }
    return decimals;
  }

  function percentText(percent, decimals) {
    if (typeof percent !== 'number' || !isFinite(percent)) return '–';
    return fixed(percent, decimals === undefined ? percentDecimals(percent) : decimals);
  }

  // The whole number of nonconforming units a percent stands for in a lot of
  // `lot` (the program rounds percent / 100 * lot half away from zero).
  function defectivesInLot(percent, lot) {
    const p = percent / 100;
    if (!(p > 0)) return 0;
    if (!(p < 1)) return lot;
    return Math.min(Math.max(Math.round(p * lot), 0), lot);
  }

  // A short number as the command line's %g writes risks and yields: 0.05, 0.1, 0.95.
  function shortNumber(value) {
    return typeof value === 'number' && isFinite(value) ? String(Number(value.toPrecision(6))) : '–';
  }

  // The unit after a quality in a sentence: " %", or " per 100 units".
  function unitOf(model) {
    const words = C.conventions.models[model] || C.conventions.models.binomial;
    return words.unit;
  }

  C.numbers = { fixed, percentDecimals, percentText, defectivesInLot, shortNumber, unitOf,
    probability: (p) => fixed(p, 6) };
})(window.Classroom);
