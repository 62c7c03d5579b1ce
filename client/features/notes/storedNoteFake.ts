// For tests: one note as the service stores it, answering reads and writes as the service does:
// a write naming an older revision in If-Match is refused with 412 and the stored note, and a note
// deleted (or not yet made) answers 404.
import { jsonResponse, type RecordedRequest, type Route } from '../../testing/fakeFetch';
import type { Note } from './noteRecords';

export function storedNoteFake(initial: Note) {
  const path = `/api/notes/${initial.id}`;
  const gone = () => jsonResponse(404, { detail: 'Note not found' });
  const fake = {
    note: { ...initial },
    missing: false,
    /** A write of the note (a PUT, or another device's save): its fields change and its revision rises. */
    write(fields: Partial<Note>) {
      fake.note = { ...fake.note, ...fields, revision: (fake.note.revision ?? 0) + 1 };
    },
    /** Another device deletes the note. */
    remove() {
      fake.missing = true;
    },
    /** The answers to GET and PUT of the note, for `fakeService`. */
    routes(): Record<string, Route> {
      return {
        [`GET ${path}`]: () => (fake.missing ? gone() : jsonResponse(200, fake.note)),
        [`PUT ${path}`]: (request: RecordedRequest) => {
          if (fake.missing) return gone();
          const named = request.headers['If-Match'];
          if (named !== undefined && named !== `"${fake.note.revision}"`)
            return jsonResponse(412, { detail: 'This note was changed elsewhere', current: fake.note });
          fake.write(JSON.parse(request.body!) as Partial<Note>);
          return jsonResponse(200, fake.note);
        },
      };
    },
  };
  return fake;
}

/** The note the next POST of a note makes, as `id` at revision 1, then stored as `storedNoteFake` stores one. */
export function madeNoteFake(id: string) {
  const made = storedNoteFake({ id, title: '', content: '', is_pinned: false, created_at: '2025-03-06T12:00:00' });
  made.missing = true;
  const storedRoutes = made.routes;
  return Object.assign(made, {
    /** The answers to POST of a note, and to GET and PUT of the one it made. */
    routes: (): Record<string, Route> => ({
      ...storedRoutes(),
      'POST /api/notes': (request: RecordedRequest) => {
        made.missing = false;
        made.write(JSON.parse(request.body!) as Partial<Note>);
        return jsonResponse(201, made.note);
      },
    }),
  });
}
