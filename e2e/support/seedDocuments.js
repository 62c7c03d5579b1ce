// Fills a fresh account's knowledge base through the service's HTTP interface: documents of every
// type, spread over the categories, with varied tags, lengths and authors.

const TYPES = ['markdown', 'text', 'code', 'pdf', 'url'];
const CATEGORIES = ['Product', 'Engineering', 'Design', 'Operations', 'General', null];
const AUTHORS = ['Ana Ruiz', 'Bo Chen', 'Chidi Okafor', null];
const TAGS = ['onboarding', 'api', 'release', 'security', 'brand', 'ops', 'research', 'roadmap', 'ux', 'infra'];
const WORDS = 'the service keeps every record of the team in one place so that answers come with their sources'.split(
  ' ',
);
// Requests in flight at once: enough to keep the service busy without queueing at its workers.
const PARALLEL = 6;

export function documentBody(index) {
  const words = 20 + ((index * 37) % 400);
  const body = {
    title: `Document ${index + 1}: ${WORDS.slice(index % 5, (index % 5) + 3 + (index % 4)).join(' ')}`,
    content: Array.from({ length: words }, (_, i) => WORDS[(index + i) % WORDS.length]).join(' '),
    type: TYPES[index % TYPES.length],
    tags: Array.from({ length: index % 5 }, (_, i) => TAGS[(index + i * 3) % TAGS.length]),
  };
  const category = CATEGORIES[index % CATEGORIES.length];
  if (category) body.category = category;
  const author = AUTHORS[index % AUTHORS.length];
  if (author) body.author = author;
  return body;
}

/** Creates `count` documents for the account; answers nothing. */
export async function seedDocuments(service, token, count) {
  let next = 0;
  async function worker() {
    for (let index = next++; index < count; index = next++) {
      await service.api('/api/knowledge/documents', { token, method: 'POST', body: documentBody(index) });
    }
  }
  await Promise.all(Array.from({ length: PARALLEL }, worker));
}
