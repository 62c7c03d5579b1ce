// `loadAnalytics`: the three reads asked for together, the figures counted only once all have
// answered, and the previous figures kept when any of them fails.
import { useCallback, useEffect, useRef, useState } from 'react';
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
  // Loading is already true when the screen opens; "Refresh" turns it on first.
  const fetchFigures = useCallback(() => {
    const lists = firstLoad.current ? listsRequest.take() : loadLists();
    firstLoad.current = false;
    return lists
      .then(([summary, notes, collections]) => setFigures(analyticsFigures(summary, notes, collections)))
      .catch((error: unknown) => console.error('Failed to load analytics:', error))
      .finally(() => setLoading(false));
  }, []);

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
