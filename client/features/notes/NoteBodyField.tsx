// Where the note's body is shown as an editor field: the box gives it its size and face.
import { memo, useEffect, useRef } from 'react';
import type { NoteBody } from './noteBody';

export const NoteBodyField = memo(function NoteBodyField({ body, className }: { body: NoteBody; className: string }) {
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => body.attach(box.current!), [body]);
  return <div ref={box} data-testid="note-body" className={className} />;
});
