// The board's regions in grey while it loads.
import { Bar, PlaceholderFrame } from '../../ui/Placeholders';
import { TaskCardPlaceholder } from './TaskCardPlaceholder';

export function BoardPlaceholder({ withPanel }: { withPanel: boolean }) {
  return (
    <div data-testid="board-loading" className="flex h-full min-w-0 flex-1">
      <div className="flex min-w-0 flex-1 flex-col">
        <PlaceholderFrame className="flex items-center justify-between border-b border-white/5 px-6 py-3">
          <div className="flex items-center gap-4">
            <Bar className="h-6 w-32" />
            <span className="hidden h-6 w-px bg-white/10 sm:block" />
            <Bar className="h-10 w-64" />
          </div>
          <div className="hidden items-center gap-4 sm:flex">
            <Bar className="h-8 w-8 rounded-full" />
            <Bar className="h-8 w-8 rounded-full" />
            <Bar className="h-8 w-8 rounded-full" />
            <Bar className="h-10 w-10" />
          </div>
        </PlaceholderFrame>
        <PlaceholderFrame className="flex items-end justify-between px-6 py-5">
          <div className="space-y-2">
            <Bar className="h-3 w-24" />
            <Bar className="h-10 w-72" />
            <Bar className="h-4 w-40" />
          </div>
          <Bar className="h-10 w-28" />
        </PlaceholderFrame>
        <div className="flex gap-8 overflow-hidden px-6">
          {[0, 1, 2].map((column) => (
            <div key={column} className="w-64 min-w-64 space-y-4">
              <PlaceholderFrame className="pb-3">
                <Bar className="h-7 w-32" />
              </PlaceholderFrame>
              <TaskCardPlaceholder />
              <TaskCardPlaceholder />
            </div>
          ))}
        </div>
      </div>
      {withPanel && (
        <PlaceholderFrame className="w-[360px] shrink-0 space-y-4 border-l border-white/10 p-4">
          <Bar className="h-6 w-40" />
          <Bar className="h-20 w-full" />
          <Bar className="h-20 w-full" />
          <Bar className="h-20 w-full" />
        </PlaceholderFrame>
      )}
    </div>
  );
}
