// Loads the dashboard's tasks and notes count once when it opens, and hands them on as soon as
// loading ends, whether it worked or not.
import { useEffect, useState } from 'react';
import type { HomeTask } from './homeRecords';
import { homeDataRequest } from './homeDataRequest';

export interface HomeData {
  tasks: HomeTask[];
  notesCount: number;
  loading: boolean;
}

export function useHomeData(onLoaded: (tasks: HomeTask[], notesCount: number) => void): HomeData {
  // A read that came in before the screen's first draw is drawn at once, with no placeholder.
  const [data, setData] = useState<HomeData>(() => {
    const arrived = homeDataRequest.arrived();
    const [tasks, notesCount] = arrived?.value ?? [[], 0];
    return { tasks, notesCount, loading: !arrived };
  });

  useEffect(() => {
    let shown = true;
    homeDataRequest
      .take()
      .catch((failure: unknown) => {
        // Half a picture would mislead: a failed read of either drops both.
        console.error('Failed to load home data:', failure);
        const nothing: [HomeTask[], number] = [[], 0];
        return nothing;
      })
      .then(([tasks, notesCount]) => {
        if (!shown) return;
        setData({ tasks, notesCount, loading: false });
        onLoaded(tasks, notesCount);
      });
    return () => {
      shown = false;
    };
    // Once per opening of the screen; the callback is fixed for the screen's life.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  return data;
}
