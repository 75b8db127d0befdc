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

  // C's printf("%.*g"): `precision` significant digits, trailing zeros
  // dropped, an exponent of at least two digits below 10^-4 and from
  // 10^precision on.
  function g(x, precision) {
    const p = precision === undefined ? 6 : Math.max(precision, 1);
    if (typeof x !== 'number' || isNaN(x)) return 'nan';
    if (!isFinite(x)) return x > 0 ? 'inf' : '-inf';
    if (x === 0) return Object.is(x, -0) ? '-0' : '0';
    let exponent = Math.floor(Math.log10(Math.abs(x)));
    if (roundScaled(x, p - 1 - exponent) < 10n ** BigInt(p - 1)) exponent -= 1;
    if (roundScaled(x, p - 1 - exponent) >= 10n ** BigInt(p)) exponent += 1;
    const trimmed = (text) => (text.includes('.') ? text.replace(/\.?0+$/, '') : text);
    if (exponent < p && exponent >= -4) return trimmed(fixed(x, p - 1 - exponent));
    const digits = roundScaled(x, p - 1 - exponent).toString();
    const mantissa = trimmed(digits[0] + (p > 1 ? '.' + digits.slice(1) : ''));
    return (x < 0 ? '-' : '') + mantissa + 'e' + (exponent < 0 ? '-' : '+') +
      String(Math.abs(exponent)).padStart(2, '0');
  }

  // C's printf("%.*e"): one digit, `decimals` more, an exponent of at
  // least two digits.
  function e(x, decimals) {
    if (typeof x !== 'number' || !isFinite(x)) return '–';
    if (x === 0) return fixed(0, decimals) + 'e+00';
    let exponent = Math.floor(Math.log10(Math.abs(x)));
    if (roundScaled(x, decimals - exponent) < 10n ** BigInt(decimals)) exponent -= 1;
    if (roundScaled(x, decimals - exponent) >= 10n ** BigInt(decimals + 1)) exponent += 1;
    const digits = roundScaled(x, decimals - exponent).toString();
    return (x < 0 ? '-' : '') + digits[0] + (decimals > 0 ? '.' + digits.slice(1) : '') + 'e' +
      (exponent < 0 ? '-' : '+') + String(Math.abs(exponent)).padStart(2, '0');
  }

  // e^logValue as "4.607e-8", for values beyond a double's range
  // (bayes_text.cpp's scientific_from_log).
  function scientificFromLog(logValue, decimals) {
    const log10 = logValue / Math.LN10;
    let exponent = Math.floor(log10);
    let mantissa = Math.pow(10, log10 - exponent);
    let text = fixed(mantissa, decimals);
    if (text.startsWith('10')) {
      exponent += 1;
      mantissa /= 10;
      text = fixed(mantissa, decimals);
    }
    return text + 'e' + (exponent < 0 ? '-' : '+') + Math.abs(exponent);
  }

  // A probability given by its logarithm, as the Bayesian commands print it:
  // six decimals, or mantissa and exponent below 10^-6.
  function probabilityFromLog(logP) {
    if (typeof logP !== 'number' || isNaN(logP)) return 'undefined';
    if (logP === -Infinity) return '0';
    const p = Math.exp(logP);
    return p >= 1e-6 ? fixed(p, 6) : scientificFromLog(logP, 3);
  }

  // A Bayes factor given by its logarithm: six significant digits from
  // 10^-6 to 10^6, else mantissa and exponent.
  function factorFromLog(logFactor) {
    if (typeof logFactor !== 'number' || isNaN(logFactor)) return 'undefined';
    if (Math.abs(logFactor) < 13.8) return g(Math.exp(logFactor), 6);
    return scientificFromLog(logFactor, 4);
  }

  // A sampling fraction as the command line writes it: 1/10, or 0.3.
  function fraction(f) {
    const k = Math.round(1 / f);
    if (f > 0 && f < 1 && k <= 1e9 && Math.abs(1 / f - k) <= 1e-9 * k) return '1/' + k;
    return g(f, 10);
  }

  C.numbers = { fixed, percentDecimals, percentText, defectivesInLot, shortNumber, unitOf, g, e, probabilityFromLog,
    factorFromLog, fraction, probability: (p) => fixed(p, 6) };
})(window.Classroom);
