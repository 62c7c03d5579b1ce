// Lint rules for the browser tests: plain ES modules run by Node, with page code run in the browser.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['node_modules/', 'artifacts/'] },
  js.configs.recommended,
  {
    files: ['**/*.js'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
