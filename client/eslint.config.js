// Lint rules for the client. The boundary zones keep the layers apart: core and ui never import a
// feature, the frame reaches a feature only through its index.ts, and features never import each other.
import { readdirSync } from 'node:fs';
import js from '@eslint/js';
import importPlugin from 'eslint-plugin-import';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

const features = readdirSync(new URL('./features', import.meta.url), { withFileTypes: true })
  .filter((entry) => entry.isDirectory())
  .map((entry) => entry.name);

const boundaries = [
  {
    target: './core',
    from: ['./ui', './frame', './features'],
    message: 'core is transport and the shapes every feature shares; it imports no screen code.',
  },
  {
    target: './ui',
    from: ['./frame', './features'],
    message: 'ui holds pieces that features share; it imports no feature and not the frame.',
  },
  {
    target: './frame',
    from: './features',
    except: features.map((name) => `./${name}/index.ts`),
    message: 'the frame reaches a feature only through the index.ts it exports its screens from.',
  },
  {
    target: './features',
    from: './frame',
    message: 'features never import the frame; they move between screens by path.',
  },
  ...features.map((name) => ({
    target: `./features/${name}`,
    from: './features',
    except: [`./${name}`],
    message: 'features never import each other: move what both need to ui/ or core/.',
  })),
];

export default tseslint.config(
  { ignores: ['node_modules/', 'dist/'] },
  js.configs.recommended,
  tseslint.configs.recommended,
  {
    files: ['**/*.{ts,tsx}'],
    languageOptions: { globals: globals.browser },
    plugins: { import: importPlugin, 'react-hooks': reactHooks },
    settings: { 'import/resolver': { node: { extensions: ['.ts', '.tsx', '.js'] } } },
    rules: {
      ...reactHooks.configs.recommended.rules,
      'import/no-restricted-paths': ['error', { basePath: import.meta.dirname, zones: boundaries }],
      // Relative imports must resolve, or the boundary zones could not see them.
      'import/no-unresolved': ['error', { ignore: ['^[^.]'] }],
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_' }],
    },
  },
  {
    // Test probes hand a hook's value out of the component on purpose.
    files: ['**/*.test.{ts,tsx}', 'testing/**'],
    rules: { 'react-hooks/globals': 'off' },
  },
  {
    files: ['**/*.{js,mjs}'],
    languageOptions: { globals: globals.node },
  },
  {
    // Served as they are to the page, not bundled.
    files: ['public/**/*.js'],
    languageOptions: { globals: globals.browser },
  },
);
