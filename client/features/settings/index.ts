// The settings screen, for the route table; its code loads when settings are first opened.
import { createElement } from 'react';
import { lazyScreen } from '../../ui/lazyScreen';
import { SettingsPlaceholder } from './SettingsPlaceholder';

export const SettingsScreen = lazyScreen(() => import('./SettingsScreen').then((m) => m.SettingsScreen), {
  placeholder: createElement(SettingsPlaceholder),
});
