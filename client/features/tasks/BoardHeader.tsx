// The board's title bar with the search field, and the sprint heading with "New Task".
import { Icon } from '../../ui/Icon';

// Fixed bundled pictures: the header's team circles stand for no real people.
const TEAM_PICTURE = '/avatar-portrait.svg';

type BoardHeaderProps = { search: string; onSearch: (text: string) => void; onNewTask: () => void };

export function BoardHeader({ search, onSearch, onNewTask }: BoardHeaderProps) {
  return (
    <>
      <header className="flex items-center justify-between gap-4 border-b border-white/5 px-6 py-3 short:py-2">
        <div className="flex min-w-0 flex-1 items-center gap-4">
          <h1 className="shrink-0 text-lg font-bold text-white sm:text-xl">Task Board</h1>
          <span className="hidden h-6 w-px bg-white/10 sm:block" />
          <label className="group relative block w-full sm:w-64">
            <Icon
              name="search"
              size={18}
              className="absolute top-1/2 left-3 -translate-y-1/2 text-white/40 group-focus-within:text-primary"
            />
            <input
              type="search"
              aria-label="Search tasks"
              placeholder="Search tasks..."
              value={search}
              onChange={(event) => onSearch(event.target.value)}
              className="w-full rounded-lg border border-white/10 bg-white/5 py-2 pr-3 pl-10 text-sm text-ink placeholder-white/30 outline-none focus:border-primary/50"
            />
          </label>
        </div>
        <div className="hidden items-center gap-4 sm:flex">
          <div className="flex -space-x-2">
            <img src={TEAM_PICTURE} alt="" className="h-8 w-8 rounded-full border-2 border-dark-bg object-cover" />
            <img src={TEAM_PICTURE} alt="" className="h-8 w-8 rounded-full border-2 border-dark-bg object-cover" />
            <span className="flex h-8 w-8 items-center justify-center rounded-full border-2 border-dark-bg bg-charcoal-light text-xs text-white/60">
              +3
            </span>
          </div>
          <span className="relative flex h-10 w-10 items-center justify-center rounded-lg border border-white/10 bg-white/5 text-white/60">
            <Icon name="notifications" size={20} />
            <span className="absolute top-2 right-2 h-2 w-2 rounded-full bg-primary" />
          </span>
        </div>
      </header>
      <div className="flex items-end justify-between gap-4 px-6 py-5 short:py-3">
        <div>
          <p className="mb-1 font-mono text-xs tracking-widest text-primary uppercase">Current Sprint</p>
          <h2 className="font-serif text-3xl font-light text-white italic sm:text-4xl md:text-5xl short:md:text-4xl">
            Production Pipeline
          </h2>
          <p className="mt-1 text-sm text-white/40">Oct 24 — Editorial Phase</p>
        </div>
        <button
          type="button"
          onClick={onNewTask}
          className="group flex shrink-0 items-center gap-2 rounded-lg border border-white/10 bg-white/5 px-4 py-2 text-sm text-white transition hover:border-primary/40"
        >
          <Icon name="add" size={18} className="text-primary transition-transform group-hover:rotate-90" />
          New Task
        </button>
      </div>
    </>
  );
}
