// The window sizes at which the screenshot tests draw each screen, and how a picture names its size.
export const LOOK_SIZES = [
  { width: 390, height: 844 },
  { width: 800, height: 600 },
  { width: 700, height: 900 },
  { width: 1280, height: 800 },
];

export const sizeTag = ({ width, height }) => `${width}x${height}`;
