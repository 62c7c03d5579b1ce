// The recommendation card's state: what it shows, since when, and the generations that refresh it.
// Once the screen is gone, a generation still under way ends quietly and its result is dropped.
import { useCallback, useEffect, useRef, useState } from 'react';
import { generateRecommendation } from './generateRecommendation';
import type { HomeTask, Recommendation } from './homeRecords';

export const REGENERATE_EVERY_MS = 900_000;

export interface RecommendationState extends Recommendation {
  loading: boolean;
  updatedAt: Date;
}

export function useRecommendation() {
  const [state, setState] = useState<RecommendationState>(() => ({
    title: '',
    description: '',
    loading: true,
    updatedAt: new Date(),
  }));
  const shown = useRef(true);
  useEffect(() => {
    shown.current = true;
    return () => {
      shown.current = false;
    };
  }, []);

  // Generations may overlap (the timer does not wait for one under way); the last to end decides.
  const generate = useCallback((tasks: HomeTask[], notesCount: number) => {
    const startedAt = new Date();
    setState((s) => ({ ...s, loading: true, updatedAt: startedAt }));
    void generateRecommendation(tasks, notesCount, startedAt).then((texts) => {
      if (shown.current) setState((s) => ({ ...s, ...texts, loading: false }));
    });
  }, []);

  return { recommendation: state, generate };
}

/** Generates again every 15 minutes while the data stays as loaded; a change of data restarts the period. */
export function useRegeneration(
  active: boolean,
  tasks: HomeTask[],
  notesCount: number,
  generate: (tasks: HomeTask[], notesCount: number) => void,
) {
  useEffect(() => {
    if (!active) return;
    const timer = setInterval(() => generate(tasks, notesCount), REGENERATE_EVERY_MS);
    return () => clearInterval(timer);
  }, [active, tasks, notesCount, generate]);
}
