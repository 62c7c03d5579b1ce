// The knowledge base, for the route table; its code loads when the library is first opened, while
// the library's listing is already on its way.
import { lazyScreen } from '../../ui/lazyScreen';
import { libraryRequest } from './libraryRequest';

export const KnowledgeScreen = lazyScreen(() => import('./KnowledgeScreen').then((m) => m.KnowledgeScreen), {
  onEnter: libraryRequest.begin,
});
