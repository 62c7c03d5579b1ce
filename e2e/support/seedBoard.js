// Fills a fresh account's board through the service's HTTP interface: three columns and many
// cards of varied size, category, priority, progress and deadline, as a real board would hold.

const COLUMNS = [
  { name: 'On Deck', status: 'pending' },
  { name: 'In Progress', status: 'in_progress' },
  { name: 'Done', status: 'completed' },
];
const PRIORITIES = ['low', 'medium', 'high', 'urgent'];
const CATEGORIES = ['backend', 'design', 'ops', 'docs', 'research', null];
const WORDS = 'review the release notes with the team and check every open question before Friday'.split(' ');
// Requests in flight at once: enough to keep the service busy without queueing at its workers.
const PARALLEL = 6;

function cardBody(index, column, position) {
  const words = 4 + (index % 17);
  const body = {
    title: `Task ${index + 1}: ${WORDS.slice(0, 3 + (index % 6)).join(' ')}`,
    description: Array.from({ length: words }, (_, i) => WORDS[(index + i) % WORDS.length]).join(' '),
    column_id: column.id,
    priority: PRIORITIES[index % PRIORITIES.length],
    status: column.status,
    position,
  };
  const category = CATEGORIES[index % CATEGORIES.length];
  if (category) body.category = category;
  if (index % 3 === 0)
    body.due_date = `2031-${String(1 + (index % 12)).padStart(2, '0')}-${String(1 + (index % 28)).padStart(2, '0')}`;
  return body;
}

/** Creates the columns and `count` cards dealt round them; answers the columns by name. */
export async function seedBoard(service, token, count) {
  const api = (apiPath, options) => service.api(apiPath, { token, ...options });
  const columns = [];
  for (const [position, { name, status }] of COLUMNS.entries()) {
    const column = await api('/api/tasks/columns', { method: 'POST', body: { name, position } });
    columns.push({ ...column, status });
  }
  let next = 0;
  async function worker() {
    for (let index = next++; index < count; index = next++) {
      const column = columns[index % columns.length];
      await api('/api/tasks', { method: 'POST', body: cardBody(index, column, Math.floor(index / columns.length)) });
    }
  }
  await Promise.all(Array.from({ length: PARALLEL }, worker));
  return Object.fromEntries(columns.map((column) => [column.name, column.id]));
}
