// `loadAnalytics`: the three reads asked for together, the figures counted only once all have
// answered, and the previous figures kept when any of them fails. Changes made elsewhere read them
// again behind the figures shown.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useChangeReload, type RecordChange } from '../../core/changes';
import { analyticsFigures, emptyFigures } from './analyticsFigures';
import type { AnalyticsFigures } from './analyticsRecords';
import { listsRequest, loadLists } from './loadLists';

export function useAnalytics() {
  // Lists that came in before the screen's first draw are counted and drawn at once.
  const [arrived] = useState(() => listsRequest.arrived()?.value);
  const [figures, setFigures] = useState<AnalyticsFigures>(() =>
    arrived ? analyticsFigures(...arrived) : emptyFigures,
  );
  const [loading, setLoading] = useState(arrived === undefined);

  const firstLoad = useRef(true);
  // Only the newest read may draw: an older one answering late would bring back old figures.
  const latestRead = useRef(0);
  // Loading is already true when the screen opens; "Refresh" turns it on first.
  const fetchFigures = useCallback(() => {
    const lists = firstLoad.current ? listsRequest.take() : loadLists();
    firstLoad.current = false;
    const ticket = ++latestRead.current;
    const newest = () => ticket === latestRead.current;
    return lists
      .then(([summary, notes, collections]) => newest() && setFigures(analyticsFigures(summary, notes, collections)))
      .catch((error: unknown) => console.error('Failed to load analytics:', error))
      .finally(() => newest() && setLoading(false));
  }, []);

  useChangeReload(['task', 'column', 'note', 'collection'], () => void fetchFigures(), { holds: countsOnly });

  useEffect(() => {
    if (!arrived) return void fetchFigures();
    firstLoad.current = false;
    listsRequest.forget();
  }, [arrived, fetchFigures]);

  const loadAnalytics = useCallback(() => {
    setLoading(true);
    return fetchFigures();
  }, [fetchFigures]);

  return { figures, loading, loadAnalytics };
}

/** Notes and collections are only counted here: a change of one's content changes no figure. */
const countsOnly = (change: RecordChange): boolean =>
  (change.kind === 'note' || change.kind === 'collection') && change.op === 'updated';
