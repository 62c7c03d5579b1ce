// Loads the dashboard's tasks and notes count when it opens, and hands them on as soon as loading
// ends, whether it worked or not; reads them again when they change elsewhere.
import { useEffect, useRef, useState } from 'react';
import { isHeld, useChangeReload, type RecordChange } from '../../core/changes';
import type { HomeTask } from './homeRecords';
import { homeDataRequest, loadHomeData } from './homeDataRequest';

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

  // Only the newest read may draw; none once the screen is gone.
  const latestRead = useRef(0);
  const tasksNow = useRef(data.tasks);
  useEffect(() => {
    tasksNow.current = data.tasks;
  }, [data.tasks]);

  // A change elsewhere does not start a new recommendation: the data's own period does that.
  useChangeReload(
    ['task', 'note'],
    () => {
      const ticket = ++latestRead.current;
      loadHomeData().then(
        ([tasks, notesCount]) => ticket === latestRead.current && setData({ tasks, notesCount, loading: false }),
        // What is shown stays: it was whole when read.
        (failure: unknown) => console.error('Failed to load home data:', failure),
      );
    },
    { holds: (change) => dashboardHolds(tasksNow.current, change) },
  );

  useEffect(() => {
    const ticket = ++latestRead.current;
    homeDataRequest
      .take()
      .catch((failure: unknown) => {
        // Half a picture would mislead: a failed read of either drops both.
        console.error('Failed to load home data:', failure);
        const nothing: [HomeTask[], number] = [[], 0];
        return nothing;
      })
      .then(([tasks, notesCount]) => {
        if (ticket !== latestRead.current) return;
        setData({ tasks, notesCount, loading: false });
        onLoaded(tasks, notesCount);
      });
    return () => {
      latestRead.current += 1;
    };
    // Once per opening of the screen; the callback is fixed for the screen's life.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  return data;
}

/** The dashboard counts notes and shows tasks: a note's new text changes nothing on it. */
function dashboardHolds(tasks: HomeTask[], change: RecordChange): boolean {
  if (change.kind === 'note') return change.op === 'updated';
  return isHeld(change, tasks.find((task) => task.id === change.id)?.revision);
}
