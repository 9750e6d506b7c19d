// The default model's picker: the gateway's models for the signed-in key, grouped by family and
// filtered by a search; the current one marked.
import { useState } from "react";
import { Button, Dialog, ErrorBanner, SearchField, Spinner } from "../kit/index";
import { failureText } from "../presentation/errors";
import { lookupMessage } from "../messages/lookup";
import type { MessageKey } from "../messages/tables";
import { groupModels } from "../presentation/modelGroups";
import { loadedValue } from "../state/loader";
import { useModelList } from "../state/modelList";
import { canPick, liveSelection, pickerOptions } from "./configRules";

export function ModelPicker({
  agentName,
  current,
  note,
  onCancel,
  onPick,
}: {
  agentName: string;
  current: string | null;
  note: MessageKey | null;
  onCancel: () => void;
  onPick: (model: string) => void;
}) {
  const list = useModelList();
  const [query, setQuery] = useState("");
  const [selected, setSelected] = useState<string | null>(null);
  const ids = loadedValue(list.state)?.value ?? [];
  const options = pickerOptions(
    groupModels(ids, query).flatMap((group) => group.models),
    current,
  );
  const selection = liveSelection(options, selected);
  const search = lookupMessage("main.modelPicker.search");
  let body;
  if (list.state.status === "loading") {
    body = (
      <p className="changes__waiting subdued">
        <Spinner label={null} />
        <span role="status">{lookupMessage("main.modelPicker.loading")}</span>
      </p>
    );
  } else if (list.state.status === "failed") {
    body = (
      <ErrorBanner failure={failureText(list.state.error)} onRetry={() => void list.reload()} />
    );
  } else if (options.length === 0) {
    body = <p className="note">{lookupMessage("main.modelPicker.empty")}</p>;
  } else {
    body = (
      <div className="model-picker__list" role="listbox" aria-label={search}>
        {options.map((option) => (
          <button
            key={option.id}
            type="button"
            role="option"
            aria-selected={option.id === selection}
            className={
              option.id === selection
                ? "model-picker__row model-picker__row--selected"
                : "model-picker__row"
            }
            onClick={() => setSelected(option.id)}
          >
            <span className="mono">{option.id}</span>
            {option.current ? (
              <span className="model-picker__current">
                {lookupMessage("main.modelPicker.current")}
              </span>
            ) : null}
          </button>
        ))}
      </div>
    );
  }
  return (
    <Dialog
      title={lookupMessage("main.modelPicker.title", { name: agentName })}
      description={lookupMessage("main.modelPicker.description")}
      onCancel={onCancel}
      confirm={
        <Button
          variant="primary"
          disabled={!canPick(selection, current)}
          onClick={() => {
            if (selection !== null) onPick(selection);
          }}
        >
          {lookupMessage("main.modelPicker.confirm")}
        </Button>
      }
    >
      <div className="model-picker__search">
        <SearchField id="model-picker-search" label={search} value={query} onChange={setQuery} />
      </div>
      {body}
      {note === null ? null : <p className="note">{lookupMessage(note)}</p>}
    </Dialog>
  );
}
