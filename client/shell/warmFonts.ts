// Starts fetching the bundled text faces as the client boots, so that a screen's first text is
// drawn in its own face, not in a fallback that the page must lay out again once the face arrives.

// The faces the stylesheets bundle (styles.css, icon-font.css), each in its Latin subset: the text
// " " picks it.
const FACES = [
  // The icons of the rail and of every screen; the largest file, so asked for first.
  '400 1em "Material Symbols Outlined"',
  '300 1em "Space Grotesk"',
  '400 1em "Space Grotesk"',
  '500 1em "Space Grotesk"',
  '600 1em "Space Grotesk"',
  '700 1em "Space Grotesk"',
  '400 1em "Playfair Display"',
  'italic 400 1em "Playfair Display"',
  '600 1em "Playfair Display"',
  '700 1em "Playfair Display"',
  '400 1em "JetBrains Mono"',
  '500 1em "JetBrains Mono"',
];

export function warmFonts(fonts: FontFaceSet | undefined = document.fonts): void {
  // A face that fails to load is drawn in its fallback, as it would be without this.
  for (const face of FACES) fonts?.load(face, ' ').catch(() => undefined);
}
