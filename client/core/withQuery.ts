// Builds the query of a listing request; the tasks, notes and knowledge listings pass their filters through it.

/**
 * Appends the parameters in the order given, form-encoded (a space becomes "+"). Missing values
 * and empty texts are left out; numbers are always kept, zero included. No parameters, no "?".
 */
export function withQuery(path: string, params: Record<string, string | number | undefined | null>): string {
  const query = new URLSearchParams();
  for (const [name, value] of Object.entries(params)) {
    if (value === undefined || value === null || value === '') continue;
    query.append(name, String(value));
  }
  const text = query.toString();
  return text ? `${path}?${text}` : path;
}
