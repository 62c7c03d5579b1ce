// "Tasks by Column": one bar per board column, standing on the chart's floor.
import { barHeights } from './analyticsFigures';
import { AnalyticsPanel } from './AnalyticsPanel';
import type { ColumnStat } from './analyticsRecords';

export function ColumnBars({ columns, total }: { columns: ColumnStat[]; total: number }) {
  const heights = barHeights(columns);
  return (
    <AnalyticsPanel title="Tasks by Column" aside={`${total} total`} className="animate-slide-in-left">
      {columns.length === 0 ? (
        <p className="flex h-48 items-center justify-center text-sm text-white/40 sm:h-64">No columns found</p>
      ) : (
        <div className="flex h-48 items-end justify-around gap-2 sm:h-64 sm:gap-4">
          {columns.map((column, index) => (
            <div key={index} className="flex min-w-0 max-w-20 flex-1 flex-col items-center gap-2">
              <div
                role="img"
                aria-label={`${column.name}: ${column.count}`}
                className="flex w-full items-center justify-center rounded-t-lg text-sm font-bold text-white opacity-80 transition-opacity hover:opacity-100"
                style={{ height: heights[index], backgroundColor: column.color }}
              >
                {column.count}
              </div>
              <span className="w-full truncate text-center font-mono text-[10px] text-white/60 sm:text-xs">
                {column.name}
              </span>
            </div>
          ))}
        </div>
      )}
    </AnalyticsPanel>
  );
}
