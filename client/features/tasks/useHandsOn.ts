// A drag in progress and the move that follows its drop: while they last the board is the user's,
// and a load that comes in is not drawn over it but made again once they are over.
import { useCallback, useRef, useState } from 'react';

export function useHandsOn() {
  const [active, setActive] = useState(false);
  // Read by a load's answer in the same task that a drag may have started in.
  const activeNow = useRef(false);
  const missedLoad = useRef(false);

  const take = useCallback(() => {
    activeNow.current = true;
    setActive(true);
  }, []);

  /** True when a load came in meanwhile and must be made again. */
  const release = useCallback(() => {
    activeNow.current = false;
    setActive(false);
    const missed = missedLoad.current;
    missedLoad.current = false;
    return missed;
  }, []);

  /** True while hands are on: the load that asks is then not drawn, and is made again afterwards. */
  const missed = useCallback(() => {
    if (activeNow.current) missedLoad.current = true;
    return activeNow.current;
  }, []);

  return { active, take, release, missed };
}
