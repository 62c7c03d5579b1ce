// The figures and chart geometry of the analytics screen, from the service's task summary.
import { wholePercent } from '../../ui/wholePercent';
import type {
  AnalyticsFigures,
  AnalyticsTask,
  ColumnStat,
  SummaryColumn,
  TaskStats,
  TaskSummary,
} from './analyticsRecords';

export const emptyFigures: AnalyticsFigures = {
  stats: { total: 0, completed: 0, inProgress: 0, pending: 0, highPriority: 0, mediumPriority: 0, lowPriority: 0 },
  columns: [],
  notes: 0,
  collections: 0,
  recent: [],
  rate: 0,
};

/** The stat cards' counts; statuses and priorities outside the known ones count in the total only. */
export function taskStats({ total, by_status, by_priority }: Omit<TaskSummary, 'columns' | 'recent'>): TaskStats {
  const count = (table: Record<string, number>, key: string) => table[key] ?? 0;
  return {
    total,
    completed: count(by_status, 'completed'),
    inProgress: count(by_status, 'in_progress'),
    pending: count(by_status, 'pending'),
    highPriority: count(by_priority, 'high') + count(by_priority, 'urgent'),
    mediumPriority: count(by_priority, 'medium'),
    lowPriority: count(by_priority, 'low'),
  };
}

const barColours = ['#3b82f6', '#a855f7', '#22c55e', '#daad2f', '#ef4444'];

export function columnStats(columns: SummaryColumn[]): ColumnStat[] {
  return columns.map((column, index) => ({
    name: column.name,
    count: column.count,
    color: barColours[index % barColours.length],
  }));
}

export function analyticsFigures(summary: TaskSummary, notes: number, collections: number): AnalyticsFigures {
  const stats = taskStats(summary);
  return {
    stats,
    columns: columnStats(summary.columns),
    notes,
    collections,
    recent: summary.recent.slice(0, 5),
    rate: wholePercent(stats.completed, stats.total),
  };
}

const TALLEST_BAR = 150;
const SHORTEST_BAR = 30;

/** Bar heights in pixels: the largest count is 150, none under 30. */
export function barHeights(columns: ColumnStat[]): number[] {
  const most = Math.max(1, ...columns.map((column) => column.count));
  return columns.map((column) => Math.max(SHORTEST_BAR, (column.count / most) * TALLEST_BAR));
}

/** The ring's circumference as drawn: 251, a little short of 2π × 40, so the arcs meet with a hairline. */
export const RING_LENGTH = 251;

export interface RingArc {
  colour: string;
  /** stroke-dasharray: the visible length, then a gap of a whole ring. */
  dash: string;
  /** stroke-dashoffset: minus the share of the arcs before it. */
  offset: number;
}

/** Completed, in progress and pending, each starting where the one before ended; none without tasks. */
export function ringArcs(stats: TaskStats): RingArc[] {
  if (stats.total === 0) return [];
  const share = (count: number) => (count / stats.total) * RING_LENGTH;
  return [
    { colour: '#22c55e', dash: `${share(stats.completed)} ${RING_LENGTH}`, offset: 0 },
    { colour: '#3b82f6', dash: `${share(stats.inProgress)} ${RING_LENGTH}`, offset: -share(stats.completed) },
    {
      colour: '#6b7280',
      dash: `${share(stats.pending)} ${RING_LENGTH}`,
      offset: -share(stats.completed + stats.inProgress),
    },
  ];
}

/** The recent list's second line: the first 50 characters of the description, without an ellipsis. */
export function descriptionLine(task: AnalyticsTask): string {
  return task.description ? Array.from(task.description).slice(0, 50).join('') : 'No description';
}
