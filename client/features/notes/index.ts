// The notes screen, for the route table; its code loads when the library is first opened.
import { createElement } from 'react';
import { lazyScreen } from '../../ui/lazyScreen';
import { LibraryPlaceholder } from './LibraryPlaceholder';

export const NotesScreen = lazyScreen(() => import('./NotesScreen').then((m) => m.NotesScreen), {
  placeholder: createElement(LibraryPlaceholder),
});
