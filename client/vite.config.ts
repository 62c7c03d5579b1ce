// Builds the client into ../dist, which the desktop host embeds and the service serves.
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { iconFont } from './tools/iconFont.ts';
import { precompress } from './tools/precompress.ts';
import { bootFromFirstScreen } from './tools/bootFromFirstScreen.ts';
import { drawSignInAtBuild } from './tools/drawSignInAtBuild.ts';
import { preloadDrawing } from './tools/preloadDrawing.ts';
import { woff2Only } from './tools/woff2Only.ts';

export default defineConfig({
  plugins: [
    iconFont(),
    react(),
    tailwindcss(),
    woff2Only(),
    drawSignInAtBuild(),
    preloadDrawing(),
    bootFromFirstScreen(),
    precompress(),
  ],
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
  },
  server: { port: 1420, strictPort: true },
  test: {
    environment: 'jsdom',
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['node_modules/**'],
    setupFiles: ['./testing/setup.ts'],
    // Screen tests render whole features; on a busy two-core machine five seconds is not enough for some.
    testTimeout: 20000,
    // Every screen's code is fetched before a file's tests (testing/setup.ts).
    hookTimeout: 60000,
  },
});
