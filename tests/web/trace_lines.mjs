// Two traces of one play, from the native and the browser build, agree line by line:
// the same text, and the same numbers but for the last bits of a float, which two
// maths libraries may round apart. A printed decimal may then differ by one unit of
// its last digit (-5.665 printed as -5.67 and -5.66), or to 4 significant digits;
// whole numbers (frames, counts) must be equal.
const number = /-?\d+(?:\.\d+)?(?:e[-+]?\d+)?/g;

function decimalsAgree(p, q) {
  if (p === q) return true;
  const a = Number(p), b = Number(q);
  if (!p.includes('.') || !q.includes('.')) return a === b;
  if (Number(a.toPrecision(4)) === Number(b.toPrecision(4))) return true;
  const digits = (n) => (n.split('.')[1] ?? '').replace(/e.*/, '').length;
  const unit = 10 ** -Math.min(digits(p), digits(q));
  return Math.abs(a - b) <= unit * 1.001;
}

export function linesAgree(a, b) {
  if (a === b) return true;
  if (a === undefined || b === undefined) return false;
  if (a.replace(number, '#') !== b.replace(number, '#')) return false;
  const x = a.match(number) ?? [], y = b.match(number) ?? [];
  return x.every((n, i) => decimalsAgree(n, y[i]));
}

/// The index of the first line where the traces disagree, or -1.
export function firstDifference(a, b) {
  for (let i = 0; i < Math.max(a.length, b.length); i++) if (!linesAgree(a[i], b[i])) return i;
  return -1;
}
