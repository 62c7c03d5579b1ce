// The knowledge base, for the route table; its code loads when the library is first opened.
import { lazyScreen } from '../../ui/lazyScreen';

export const KnowledgeScreen = lazyScreen(() => import('./KnowledgeScreen').then((m) => m.KnowledgeScreen));
