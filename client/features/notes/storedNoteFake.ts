// For tests: one note as the service stores it, answering reads and writes as the service does:
// a write naming an older revision in If-Match is refused with 412 and the stored note.
import { jsonResponse, type RecordedRequest, type Route } from '../../testing/fakeFetch';
import type { Note } from './noteRecords';

export function storedNoteFake(initial: Note) {
  const fake = {
    note: { ...initial },
    /** A write of the note (a PUT, or another device's save): its fields change and its revision rises. */
    write(fields: Partial<Note>) {
      fake.note = { ...fake.note, ...fields, revision: (fake.note.revision ?? 0) + 1 };
    },
    /** The answers to GET and PUT of the note, for `fakeService`. */
    routes(): Record<string, Route> {
      const path = `/api/notes/${initial.id}`;
      return {
        [`GET ${path}`]: () => jsonResponse(200, fake.note),
        [`PUT ${path}`]: (request: RecordedRequest) => {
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
