// The change subscription as a hook: registered while the component is mounted, always calling the
// handler of the latest render without registering again.
import { useEffect, useLayoutEffect, useRef } from 'react';
import type { ChangeEvent, ChangeKind } from './changeEvent';
import { subscribeChanges } from './changeHub';

export function useChanges(kinds: readonly ChangeKind[], onChange: (event: ChangeEvent) => void): void {
  const latest = useRef(onChange);
  useLayoutEffect(() => {
    latest.current = onChange;
  });
  // By value: callers may pass a new array on every render.
  const kindList = kinds.join(' ');
  useEffect(() => subscribeChanges(kindList.split(' ') as ChangeKind[], (event) => latest.current(event)), [kindList]);
}
