// A short word on what an action did, cleared after a moment.
import { useEffect, useRef, useState } from 'react';

const SHOWN_MS = 2000;

export function useNotice() {
  const [notice, setNotice] = useState('');
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  function say(text: string) {
    clearTimeout(timer.current);
    setNotice(text);
    timer.current = setTimeout(() => setNotice(''), SHOWN_MS);
  }
  return { notice, say };
}
