// Draws the two gold-on-dark images into client/public/: the logo and the assistant's picture.
// Run with `node shell/art/draw.mjs` from client/; the PNGs are committed, so builds do not need it.
import { writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { encodePng } from './png.mjs';

const publicDir = fileURLToPath(new URL('../../public/', import.meta.url));

const hex = (h) => [1, 3, 5].map((i) => parseInt(h.slice(i, i + 2), 16));
const DARK = hex('#0B0C10');
const CARD = hex('#141519');
const GOLD = hex('#DAAD2F');
const LIGHT_GOLD = hex('#FFE5A0');
const BRONZE = hex('#CD7F32');

const clamp01 = (v) => Math.min(1, Math.max(0, v));
// Gradients move in 1/32 steps: no visible banding at these sizes, and far smaller files.
const mix = (a, b, t) => {
  const step = Math.round(clamp01(t) * 32) / 32;
  return a.map((v, i) => v + (b[i] - v) * step);
};

// Signed distances: negative inside the shape.
const circle = (cx, cy, r) => (x, y) => Math.hypot(x - cx, y - cy) - r;
const ring = (cx, cy, r, width) => (x, y) => Math.abs(Math.hypot(x - cx, y - cy) - r) - width / 2;
function capsule(ax, ay, bx, by, width) {
  return (x, y) => {
    const [dx, dy] = [bx - ax, by - ay];
    const t = clamp01(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy || 1));
    return Math.hypot(x - ax - dx * t, y - ay - dy * t) - width / 2;
  };
}
const polyline = (points, width) => {
  const parts = points.slice(1).map(([x, y], i) => capsule(points[i][0], points[i][1], x, y, width));
  return (x, y) => Math.min(...parts.map((d) => d(x, y)));
};
const roundedRect = (cx, cy, w, h, r) => (x, y) => {
  const qx = Math.abs(x - cx) - w / 2 + r;
  const qy = Math.abs(y - cy) - h / 2 + r;
  return Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - r;
};
const arc = (cx, cy, r, from, to, width, steps = 24) =>
  polyline(
    Array.from({ length: steps + 1 }, (_, i) => {
      const a = from + ((to - from) * i) / steps;
      return [cx + r * Math.cos(a), cy + r * Math.sin(a)];
    }),
    width,
  );

function canvas(size, background) {
  const pixels = new Float64Array(size * size * 3);
  for (let p = 0; p < size * size; p++) pixels.set(background(p % size, Math.floor(p / size)), p * 3);
  return {
    /** Paints a shape with one pixel of anti-aliasing at its edge. */
    paint(shape, colour) {
      for (let y = 0; y < size; y++) {
        for (let x = 0; x < size; x++) {
          const cover = clamp01(0.5 - shape(x + 0.5, y + 0.5));
          if (cover === 0) continue;
          const at = (y * size + x) * 3;
          const c = colour(x, y);
          for (let i = 0; i < 3; i++) pixels[at + i] += (c[i] - pixels[at + i]) * cover;
        }
      }
    },
    png() {
      return encodePng(size, size, Uint8Array.from(pixels, Math.round));
    },
  };
}

// A soft glow towards the middle, quantised in steps so the file stays small.
const glow = (size) => (x, y) => {
  const t = Math.hypot(x - size / 2, y - size / 2) / (size * 0.7);
  return mix(CARD, DARK, Math.round(t * 16) / 16);
};
const goldDiagonal = (size) => (x, y) => mix(LIGHT_GOLD, GOLD, (x + y) / (1.4 * size));

function drawLogo() {
  const size = 864;
  const c = size / 2;
  const art = canvas(size, glow(size));
  art.paint(ring(c, c, 384, 14), goldDiagonal(size));
  art.paint(ring(c, c, 352, 3), () => BRONZE);
  const w = [
    [236, 312],
    [334, 596],
    [432, 388],
    [530, 596],
    [628, 312],
  ];
  art.paint(polyline(w, 58), (x, y) => mix(LIGHT_GOLD, GOLD, (y - 280) / 340));
  art.paint(circle(c, 236, 20), () => LIGHT_GOLD);
  art.paint(capsule(c - 96, 680, c + 96, 680, 8), () => BRONZE);
  return art.png();
}

function drawAssistant() {
  const size = 678;
  const c = size / 2;
  const art = canvas(size, glow(size));
  art.paint(ring(c, c + 20, 300, 4), () => BRONZE);
  art.paint(capsule(c, 140, c, 64, 12), () => GOLD);
  art.paint(circle(c, 56, 22), () => LIGHT_GOLD);
  art.paint(circle(c, c + 20, 232), (x, y) => {
    const t = Math.hypot(x - (c - 90), y - (c - 80)) / 360;
    return t < 0.5 ? mix(LIGHT_GOLD, GOLD, t * 2) : mix(GOLD, BRONZE, (t - 0.5) * 2);
  });
  art.paint(roundedRect(c, c - 4, 320, 150, 64), () => DARK);
  art.paint(capsule(c - 70, c - 22, c - 70, c + 14, 34), () => LIGHT_GOLD);
  art.paint(capsule(c + 70, c - 22, c + 70, c + 14, 34), () => LIGHT_GOLD);
  art.paint(arc(c, c + 96, 70, Math.PI * 0.2, Math.PI * 0.8, 16), () => DARK);
  return art.png();
}

writeFileSync(publicDir + 'logo_wexly.png', drawLogo());
writeFileSync(publicDir + 'wexly_neu.png', drawAssistant());
