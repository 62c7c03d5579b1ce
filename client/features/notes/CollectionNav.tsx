// The brand block and the "Library" and "Collections" sections, drawn in the side list and the drawer.
import type { ReactNode } from 'react';
import { Icon } from '../../ui/Icon';
import { ALL, type CollectionItem } from './noteRecords';

type CollectionNavProps = {
  collections: CollectionItem[];
  selectedCollection: string;
  onSelect: (id: string) => void;
  onNewCollection: () => void;
  onRename: (id: string, name: string) => void;
  onDelete: (id: string) => void;
  brandAction?: ReactNode;
};

const entryLook = (selected: boolean) =>
  `group relative flex w-full items-center gap-3 rounded-lg px-3 py-2 text-left text-sm transition ${
    selected ? 'bg-white/3 text-white' : 'text-sand hover:bg-white/5 hover:text-white'
  }`;

const glyphLook = (selected: boolean) => (selected ? 'text-primary' : 'text-subtle');

export function CollectionNav(props: CollectionNavProps) {
  const { collections, selectedCollection, onSelect } = props;
  return (
    <div className="flex h-full flex-col">
      <div className="flex items-center gap-3 px-6 py-6">
        <img src="/logo_wexly.png" alt="Wexly Logo" className="size-10" />
        <div className="flex-1">
          <div className="font-display text-lg font-bold text-white">Wexly</div>
          <div className="text-xs tracking-widest text-umber uppercase">Notes</div>
        </div>
        {props.brandAction}
      </div>
      <nav className="flex-1 overflow-y-auto px-3">
        <div className="px-3 pt-2 pb-2 text-xs font-bold text-quiet uppercase">Library</div>
        <button
          type="button"
          className={entryLook(selectedCollection === ALL)}
          aria-current={selectedCollection === ALL ? 'true' : undefined}
          onClick={() => onSelect(ALL)}
        >
          <Icon name="description" size={20} className={glyphLook(selectedCollection === ALL)} />
          All Notes
        </button>
        <div className="flex items-center justify-between px-3 pt-6 pb-2">
          <span className="text-xs font-bold text-quiet uppercase">Collections</span>
          <button
            type="button"
            aria-label="New collection"
            className="text-subtle hover:text-white"
            onClick={props.onNewCollection}
          >
            <Icon name="add" size={18} />
          </button>
        </div>
        <ul>
          {collections.map((c) => (
            <CollectionEntry
              key={c.id}
              collection={c}
              selected={selectedCollection === c.id}
              onSelect={() => onSelect(c.id)}
              onRename={(name) => props.onRename(c.id, name)}
              onDelete={() => props.onDelete(c.id)}
            />
          ))}
        </ul>
      </nav>
    </div>
  );
}

type EntryProps = {
  collection: CollectionItem;
  selected: boolean;
  onSelect: () => void;
  onRename: (name: string) => void;
  onDelete: () => void;
};

function CollectionEntry({ collection, selected, onSelect, onRename, onDelete }: EntryProps) {
  function rename() {
    const name = window.prompt('Rename collection', collection.name);
    if (name !== null && name.trim()) onRename(name);
  }
  function remove() {
    if (window.confirm(`Delete the collection "${collection.name}"? Its notes are kept.`)) onDelete();
  }
  return (
    <li className="group/entry relative">
      <button
        type="button"
        className={entryLook(selected)}
        aria-current={selected ? 'true' : undefined}
        onClick={onSelect}
      >
        {selected && <span className="absolute top-1/2 left-0 h-6 w-0.5 -translate-y-1/2 bg-primary" />}
        <Icon name={collection.icon} size={20} className={glyphLook(selected)} />
        <span className="flex-1 truncate">{collection.name}</span>
        <span className="text-xs text-subtle group-hover/entry:invisible">{collection.count}</span>
      </button>
      <details className="absolute top-1/2 right-1 -translate-y-1/2">
        <summary
          aria-label={`Options for ${collection.name}`}
          className="flex cursor-pointer list-none rounded p-1 text-subtle opacity-0 group-hover/entry:opacity-100 hover:text-white focus:opacity-100"
        >
          <Icon name="more_horiz" size={18} />
        </summary>
        <div className="absolute right-0 z-20 mt-1 w-32 rounded-lg border border-white/10 bg-card-bg py-1 text-sm shadow-lg">
          <button
            type="button"
            className="block w-full px-3 py-1.5 text-left text-ink hover:bg-white/5"
            onClick={rename}
          >
            Rename
          </button>
          <button
            type="button"
            className="block w-full px-3 py-1.5 text-left text-red-400 hover:bg-white/5"
            onClick={remove}
          >
            Delete
          </button>
        </div>
      </details>
    </li>
  );
}
