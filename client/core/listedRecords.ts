// The service's listings come bare or wrapped in `items` or `notes`; the readers that only count or
// show them take the entries from any of these shapes.

/** The entries of a listing; anything without an array in a known place holds none. */
export function listedRecords(answer: unknown): unknown[] {
  if (Array.isArray(answer)) return answer;
  const wrapped = (answer ?? {}) as { items?: unknown; notes?: unknown };
  return [wrapped.items, wrapped.notes].find(Array.isArray) ?? [];
}
